#pragma once

#include "engine/di/IAsset.h"
#include "engine/store/IProduct.h"
#include "runtime/assets/Asset.h"

namespace Engine {

// Base of the product data assets; the game's product type implements the operations.
class Product : public runtime::Asset, public IProduct, public virtual IAsset {};

}  // namespace Engine
