/*
 * Gives a store asset new saved fields, building the flags in a local array that is then moved
 * into the asset. Both public methods share Prepare and differ only in who starts owned.
 */
#include "engine/store/StoreExtension.h"

#include "engine/store/StoreInfo.h"

namespace Engine {

namespace {

void Prepare(StoreInfo& storeInfo, const std::string& fileName, bool everyProduct) {
    int count = static_cast<int>(storeInfo.products.size());
    if (count == 0) return;
    storeInfo.idSelectedProduct = Data::FieldKey<int>(StoreInfo::idSelectedProductKey, fileName, 0, true);
    // The flags become the elements' defaults, so preparing an asset writes no save file.
    Data::FieldArray<int> bought(StoreInfo::isBoughtProductsKey, fileName, 0, true);
    // Product 0 is owned in both modes, matching the default selection of 0: three products give
    // 1, 0, 0 on a reset and 1, 1, 1 on an unlock.
    for (int i = 0; i < count; ++i) bought.InsertSortedElement(i, everyProduct || i == 0 ? 1 : 0);
    storeInfo.isBoughtProducts = std::move(bought);
}

}  // namespace

void StoreExtension::ResetStoreData(StoreInfo& storeInfo, const std::string& fileName) {
    Prepare(storeInfo, fileName, false);
}

void StoreExtension::UnlockStoreData(StoreInfo& storeInfo, const std::string& fileName) {
    Prepare(storeInfo, fileName, true);
}

}  // namespace Engine
