#pragma once

#include <memory>

#include "engine/store/ProductStatue.h"
#include "engine/store/StoreType.h"

namespace Engine {

class IProduct;

// What a store change tells the subscribers.
struct StoreUpdateInfo {
    StoreUpdateInfo() = default;
    StoreUpdateInfo(ProductStatue statue, StoreType type, std::shared_ptr<IProduct> changed)
        : productStatue(statue), storeType(type), product(std::move(changed)) {}

    ProductStatue productStatue = ProductStatue::Non;
    StoreType storeType = StoreType::Skin;
    // The product concerned.
    std::shared_ptr<IProduct> product;
};

}  // namespace Engine
