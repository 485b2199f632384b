/*
 * Ties each concrete balance type to its name in the shared type registry; register before loading
 * files that use these names.
 */
#include "engine/balance/BalanceLibrary.h"

#include "engine/balance/CustomBalance.h"
#include "engine/balance/DynamicBalance.h"
#include "engine/balance/LinearBalance.h"
#include "runtime/assets/TypeRegistry.h"

namespace Engine {

void RegisterBalanceLibrary() {
    auto& registry = runtime::TypeRegistry::Get();
    registry.Register<LinearBalance>("LinearBalance");
    registry.Register<DynamicBalance>("DynamicBalance");
    registry.Register<CustomBalance>("CustomBalance");
}

}  // namespace Engine
