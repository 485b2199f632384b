/*
 * Registers the balance asset and its manager under the string names by which files refer to them.
 */
#include "engine/money/MoneyLibrary.h"

#include "engine/money/MoneyInfo.h"
#include "engine/money/MoneyManager.h"
#include "runtime/assets/TypeRegistry.h"

namespace Engine {

void RegisterMoneyLibrary() {
    auto& registry = runtime::TypeRegistry::Get();
    registry.Register<MoneyInfo>("MoneyInfo");
    registry.Register<MoneyManager>("MoneyManager");
}

}  // namespace Engine
