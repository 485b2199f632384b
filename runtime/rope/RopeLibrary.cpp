/*
 * Ties the names under which the type registry knows the rope components to their two classes.
 */
#include "runtime/rope/RopeLibrary.h"

#include "runtime/assets/TypeRegistry.h"
#include "runtime/rope/Rope.h"
#include "runtime/rope/RopeSolver.h"

namespace runtime {

void RegisterRopeLibrary() {
    TypeRegistry& registry = TypeRegistry::Get();
    registry.Register<RopeSolver>("RopeSolver");
    registry.Register<Rope>("Rope");
}

}  // namespace runtime
