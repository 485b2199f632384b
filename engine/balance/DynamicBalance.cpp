/*
 * Scales a normalised curve to a range of levels and values. Clones have their own Length and
 * Width but share the curve object.
 */
#include "engine/balance/DynamicBalance.h"

#include <algorithm>

#include "runtime/assets/FieldVisitor.h"

namespace Engine {

namespace {
constexpr float kMinWidth = 1e-11f;
}

DynamicBalance::DynamicBalance()
    : Curve(std::make_shared<AnimationCurve>(AnimationCurve::Linear(0.f, 0.f, 1.f, 1.f))) {}

float DynamicBalance::GetValue(int level) {
    if (IsTestMode) return TestValue;
    // With the default curve, Width 10 and Length 50, level 4 gives 0.4 x 50 = 20; levels above 10
    // stay at 50.
    return Curve->Evaluate(static_cast<float>(level) / Width) * Length;
}

std::shared_ptr<BalanceInfo> DynamicBalance::Clone() const {
    auto clone = std::make_shared<DynamicBalance>();
    CopyBaseTo(*clone);
    clone->Length = Length;
    clone->Width = Width;
    clone->Curve = Curve;
    return clone;
}

void DynamicBalance::VisitFields(runtime::FieldVisitor& v) {
    BalanceInfo::VisitFields(v);
    v.Visit("Length", Length);
    v.Visit("Width", Width);
    // Read in place, so clones sharing the curve change too.
    v.Visit("Curve", *Curve);
    // The editor's minimum, so that a file cannot divide by zero.
    if (v.IsReading()) Width = std::max(Width, kMinWidth);
}

}  // namespace Engine
