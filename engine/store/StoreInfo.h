#pragma once

#include <memory>
#include <vector>

#include "engine/data/FieldArray.h"
#include "engine/data/FieldKey.h"
#include "engine/di/IAsset.h"
#include "engine/store/Product.h"
#include "engine/store/StoreType.h"
#include "runtime/assets/Asset.h"

namespace Engine {

// Data asset of a store: the catalogue and its two saved fields.
class StoreInfo : public runtime::Asset, public virtual IAsset {
public:
    // Key of the selected index.
    static constexpr const char* idSelectedProductKey = "Selected";
    // Base key of the bought flags.
    static constexpr const char* isBoughtProductsKey = "Bought";

    // Index of the selected product; -1 means none.
    Data::FieldKey<int> idSelectedProduct;
    // One flag per product; 1 means bought, anything else not bought.
    Data::FieldArray<int> isBoughtProducts;
    // The kind of store.
    StoreType storeType = StoreType::Skin;
    // The catalogue; a product's index is its id.
    std::vector<std::shared_ptr<Product>> products;

    void VisitFields(runtime::FieldVisitor& v) override;
};

}  // namespace Engine
