/*
 * Puts the store's asset and service types in the shared registry under the strings given here.
 */
#include "engine/store/StoreLibrary.h"

#include "engine/store/Store.h"
#include "engine/store/StoreInfo.h"
#include "runtime/assets/TypeRegistry.h"

namespace Engine {

void RegisterStoreLibrary() {
    auto& registry = runtime::TypeRegistry::Get();
    registry.Register<StoreInfo>("StoreInfo");
    registry.Register<Store>("Store");
}

}  // namespace Engine
