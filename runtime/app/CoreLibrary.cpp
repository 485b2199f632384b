/*
 * Registers the scene loader component under its type name and hands ProcessState a named input
 * reset, which a repeated call replaces, not duplicates.
 */
#include "runtime/app/CoreLibrary.h"

#include "runtime/app/ProcessState.h"
#include "runtime/app/SceneLoaderComponent.h"
#include "runtime/assets/TypeRegistry.h"
#include "runtime/input/Input.h"

namespace runtime {

void RegisterCoreLibrary() {
    TypeRegistry& registry = TypeRegistry::Get();
    registry.Register<SceneLoaderComponent>("SceneLoaderComponent");
    ProcessState::AddReset("runtime.input", [] { Input::Reset(); });
}

}  // namespace runtime
