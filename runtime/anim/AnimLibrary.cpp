/*
 * Enters the animator component and its controller asset in the type registry, each under its
 * class name as text.
 */
#include "runtime/anim/AnimLibrary.h"

#include "runtime/anim/Animator.h"
#include "runtime/anim/AnimatorController.h"
#include "runtime/assets/TypeRegistry.h"

namespace runtime {

void RegisterAnimLibrary() {
    auto& registry = TypeRegistry::Get();
    registry.Register<Animator>("Animator");
    registry.Register<AnimatorController>("AnimatorController");
}

}  // namespace runtime
