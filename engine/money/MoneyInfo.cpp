/*
 * Visits the base asset's fields first, then the balance and its starting value.
 */
#include "engine/money/MoneyInfo.h"

namespace Engine {

void MoneyInfo::VisitFields(runtime::FieldVisitor& v) {
    runtime::Asset::VisitFields(v);
    v.Visit("totalCoins", totalCoins);
    v.Visit("initCoins", initCoins);
}

}  // namespace Engine
