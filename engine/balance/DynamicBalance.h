#pragma once

#include <memory>

#include "engine/balance/AnimationCurve.h"
#include "engine/balance/BalanceInfo.h"

namespace Engine {

// A key-framed curve stretched to Width levels and Length in value: Curve(level / Width) x Length.
class DynamicBalance : public BalanceInfo {
public:
    DynamicBalance();
    float GetValue(int level) override;
    std::shared_ptr<BalanceInfo> Clone() const override;
    void VisitFields(runtime::FieldVisitor& v) override;

    float Length = 1.f;
    // The editor keeps it at 1e-11 or more.
    float Width = 1.f;
    // Shared with clones.
    std::shared_ptr<AnimationCurve> Curve;
};

}  // namespace Engine
