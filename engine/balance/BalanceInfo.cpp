/*
 * Reads and writes the fields common to all balance assets and copies them, with the asset's name
 * and path, for the Clone methods of derived types.
 */
#include "engine/balance/BalanceInfo.h"

#include "runtime/assets/FieldVisitor.h"

namespace Engine {

void BalanceInfo::VisitFields(runtime::FieldVisitor& v) {
    runtime::Asset::VisitFields(v);
    v.Visit("_name", _name);
    v.Visit("IsTestMode", IsTestMode);
    v.Visit("TestValue", TestValue);
}

void BalanceInfo::CopyBaseTo(BalanceInfo& clone) const {
    clone.SetName(GetName());
    clone.SetPath(GetPath());
    clone._name = _name;
    clone.IsTestMode = IsTestMode;
    clone.TestValue = TestValue;
}

}  // namespace Engine
