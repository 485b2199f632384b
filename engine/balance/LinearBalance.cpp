#include "engine/balance/LinearBalance.h"

#include "runtime/assets/FieldVisitor.h"

namespace Engine {

float LinearBalance::GetValue(int level) {
    if (IsTestMode) return TestValue;
    // Rounded to single precision before the addition: a fused multiply-add would change results.
    volatile float product = Coefficient * static_cast<float>(level);
    return product + InitValue;
}

std::shared_ptr<BalanceInfo> LinearBalance::Clone() const {
    auto clone = std::make_shared<LinearBalance>();
    CopyBaseTo(*clone);
    clone->InitValue = InitValue;
    clone->Coefficient = Coefficient;
    return clone;
}

void LinearBalance::VisitFields(runtime::FieldVisitor& v) {
    BalanceInfo::VisitFields(v);
    v.Visit("InitValue", InitValue);
    v.Visit("Coefficient", Coefficient);
}

}  // namespace Engine
