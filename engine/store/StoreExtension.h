#pragma once

#include <string>

namespace Engine {

class StoreInfo;

// Preparation of store assets: gives them fresh saved fields with first-launch defaults.
class StoreExtension {
public:
    // Selected <- 0 and Bought0..n-1 with product 0 owned; nothing for an empty catalogue.
    static void ResetStoreData(StoreInfo& storeInfo, const std::string& fileName);
    // The same with every product owned.
    static void UnlockStoreData(StoreInfo& storeInfo, const std::string& fileName);
};

}  // namespace Engine
