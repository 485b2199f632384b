#pragma once

#include "engine/balance/BalanceInfo.h"

namespace Engine {

// A straight line: Coefficient x level + InitValue.
class LinearBalance : public BalanceInfo {
public:
    float GetValue(int level) override;
    std::shared_ptr<BalanceInfo> Clone() const override;
    void VisitFields(runtime::FieldVisitor& v) override;

    float InitValue = 0.f;
    float Coefficient = 1.f;
};

}  // namespace Engine
