/*
 * Hands the base asset's fields and then the store's own to a visitor, under fixed names.
 */
#include "engine/store/StoreInfo.h"

namespace Engine {

void StoreInfo::VisitFields(runtime::FieldVisitor& v) {
    runtime::Asset::VisitFields(v);
    v.Visit("idSelectedProduct", idSelectedProduct);
    v.Visit("isBoughtProducts", isBoughtProducts);
    v.Visit("storeType", storeType);
    v.Visit("products", products);
}

}  // namespace Engine
