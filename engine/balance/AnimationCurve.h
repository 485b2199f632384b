#pragma once

#include <vector>

#include "engine/balance/Keyframe.h"
#include "runtime/assets/Serializable.h"

namespace Engine {

// A key-framed curve evaluated with cubic Hermite interpolation between keys (the keys' tangents
// give the slopes) and held at the end values outside the keys.
class AnimationCurve : public runtime::Serializable {
public:
    AnimationCurve() = default;
    explicit AnimationCurve(std::vector<Keyframe> keys) : m_Keys(std::move(keys)) {}
    // A straight line between two points (tangents along the line).
    static AnimationCurve Linear(float timeStart, float valueStart, float timeEnd, float valueEnd);

    // The curve's value at time; 0 without keys.
    float Evaluate(float time) const;
    // The keys in time order.
    const std::vector<Keyframe>& Keys() const { return m_Keys; }

    void VisitFields(runtime::FieldVisitor& v) override;

private:
    std::vector<Keyframe> m_Keys;
};

}  // namespace Engine
