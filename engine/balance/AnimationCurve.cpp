/*
 * Evaluates a curve by finding the two keys around a time and blending their values and tangents.
 * The search needs keys in time order, which VisitFields restores after reading.
 */
#include "engine/balance/AnimationCurve.h"

#include <algorithm>
#include <cmath>

#include "runtime/assets/FieldVisitor.h"

namespace Engine {

AnimationCurve AnimationCurve::Linear(float timeStart, float valueStart, float timeEnd, float valueEnd) {
    // Two equal times would divide by zero, so the slope becomes 0.
    float slope = timeEnd == timeStart ? 0.f : (valueEnd - valueStart) / (timeEnd - timeStart);
    return AnimationCurve(
        {Keyframe(timeStart, valueStart, 0.f, slope), Keyframe(timeEnd, valueEnd, slope, 0.f)});
}

float AnimationCurve::Evaluate(float time) const {
    if (m_Keys.empty()) return 0.f;
    // A time that is not a number has no place between the keys; its value is not a number either.
    if (std::isnan(time)) return time;
    if (time <= m_Keys.front().time) return m_Keys.front().value;
    if (time >= m_Keys.back().time) return m_Keys.back().value;
    auto next = std::upper_bound(m_Keys.begin(), m_Keys.end(), time,
                                 [](float t, const Keyframe& key) { return t < key.time; });
    // The end checks above ensure that next has a key before it and is not the end.
    const Keyframe& a = *(next - 1);
    const Keyframe& b = *next;
    float span = b.time - a.time;
    if (span <= 0.f) return b.value;
    // An infinite tangent makes the segment a step.
    if (std::isinf(a.outTangent) || std::isinf(b.inTangent)) return a.value;
    float t = (time - a.time) / span;
    float t2 = t * t;
    float t3 = t2 * t;
    // Tangents are per unit of time, hence the factor span. Keys (0, 0) and (2, 4) with slope 2
    // give 0.5 + 2 - 0.5 = 2 at time 1.
    float h00 = 2.f * t3 - 3.f * t2 + 1.f;
    float h10 = t3 - 2.f * t2 + t;
    float h01 = -2.f * t3 + 3.f * t2;
    float h11 = t3 - t2;
    return h00 * a.value + h10 * span * a.outTangent + h01 * b.value + h11 * span * b.inTangent;
}

void AnimationCurve::VisitFields(runtime::FieldVisitor& v) {
    v.Visit("keys", m_Keys);
    // A stable sort keeps keys with equal times in file order.
    if (v.IsReading())
        std::stable_sort(m_Keys.begin(), m_Keys.end(),
                         [](const Keyframe& a, const Keyframe& b) { return a.time < b.time; });
}

}  // namespace Engine
