/*
 * Enters the surface, agent and source box components in the shared TypeRegistry, each under a
 * string equal to its class name.
 */
#include "runtime/nav/NavLibrary.h"

#include "runtime/assets/TypeRegistry.h"
#include "runtime/nav/NavMeshAgent.h"
#include "runtime/nav/NavMeshSourceBox.h"
#include "runtime/nav/NavMeshSurface.h"

namespace runtime {

void RegisterNavLibrary() {
    auto& registry = TypeRegistry::Get();
    registry.Register<NavMeshSurface>("NavMeshSurface");
    registry.Register<NavMeshAgent>("NavMeshAgent");
    registry.Register<NavMeshSourceBox>("NavMeshSourceBox");
}

}  // namespace runtime
