/*
 * Turns linear progress into eased progress and looks eases up by name. EvaluateEase clamps its
 * input, settles both ends exactly, then dispatches to small helpers that are mostly written in
 * their "in" form only. The "out" form is that curve rotated half a turn, 1 - in(1 - t), and the
 * "in-out" form joins two half-size copies. Nothing here keeps mutable state, so a result depends
 * on the arguments alone.
 */
#include "runtime/tween/Ease.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <utility>

namespace runtime {

namespace {

constexpr float kPi = 3.14159265358979f;

// Four parabolas with the same curvature, each shifted so that neighbours meet at height 1, where
// the bounce touches its target. The added constants are the low points between touches: 0.75,
// 0.9375, 0.984375. For t = 0.5 the second arc applies: t becomes about -0.0455, giving 0.0156 +
// 0.75 = 0.7656.
float OutBounce(float t) {
    const float n = 7.5625f;
    const float d = 2.75f;
    if (t < 1.f / d) return n * t * t;
    if (t < 2.f / d) {
        t -= 1.5f / d;
        return n * t * t + 0.75f;
    }
    if (t < 2.5f / d) {
        t -= 2.25f / d;
        return n * t * t + 0.9375f;
    }
    t -= 2.625f / d;
    return n * t * t + 0.984375f;
}

// Plays the curve at double speed and half height up to the middle, then its mirrored copy, so
// both halves meet at 0.5. InQuad at t = 0.75 gives 1 - 0.25 * 0.5 = 0.875. The plain function
// pointer leaves no room for a period or overshoot, so the elastic and back eases spell this out
// themselves.
float InOut(float (*in)(float), float t) {
    return t < 0.5f ? in(t * 2.f) * 0.5f : 1.f - in((1.f - t) * 2.f) * 0.5f;
}

float InSine(float t) { return 1.f - std::cos(t * kPi * 0.5f); }
float InQuad(float t) { return t * t; }
float InCubic(float t) { return t * t * t; }
float InQuart(float t) { return t * t * t * t; }
float InQuint(float t) { return t * t * t * t * t; }
// The power alone would give about 0.001 at t = 0, hence the explicit zero.
float InExpo(float t) { return t <= 0.f ? 0.f : std::pow(2.f, 10.f * (t - 1.f)); }
float InCirc(float t) { return 1.f - std::sqrt(std::max(0.f, 1.f - t * t)); }

float InElastic(float t, float period) {
    if (t <= 0.f || t >= 1.f) return t <= 0.f ? 0.f : 1.f;
    float p = period > 0.f ? period : 0.3f;
    // A quarter-period shift puts the sine at its trough when t reaches 1; negated, and with the
    // power then at 1, the curve lands exactly on 1.
    float s = p / 4.f;
    t -= 1.f;
    return -std::pow(2.f, 10.f * t) * std::sin((t - s) * (2.f * kPi) / p);
}

// Goes below 0 before rising, by about 0.1 for the default overshoot, so users of the result must
// accept values outside [0, 1].
float InBack(float t, float s) { return t * t * ((s + 1.f) * t - s); }

// A flash ease moves along its base shape while swinging back and forth a whole number of times;
// the swing fades out at both ends so the ease still starts at 0 and ends at 1.
float FlashShape(float base, float t, float overshoot, float period) {
    // Rounding to a whole number makes the default overshoot of 1.70158 two swings; anything lower
    // than one still swings once.
    int flashes = std::max(1, static_cast<int>(std::lround(overshoot)));
    // A period of 0, the default, means full strength, and a negative one swings backwards first.
    // Keeping the size within 1 keeps the result inside [0, 1], because the swing is also scaled
    // by base * (1 - base).
    float amplitude = period == 0.f ? 1.f : std::clamp(period, -1.f, 1.f);
    return base + amplitude * std::sin(kPi * 2.f * static_cast<float>(flashes) * t) * base * (1.f - base);
}

}  // namespace

float EvaluateEase(Ease ease, float t, float overshoot, float period) {
    t = std::clamp(t, 0.f, 1.f);
    if (t <= 0.f) return 0.f;
    if (t >= 1.f) return 1.f;
    switch (ease) {
        case Ease::Linear: return t;
        case Ease::InSine: return InSine(t);
        case Ease::OutSine: return 1.f - InSine(1.f - t);
        case Ease::InOutSine: return InOut(InSine, t);
        case Ease::InQuad: return InQuad(t);
        case Ease::OutQuad: return 1.f - InQuad(1.f - t);
        case Ease::InOutQuad: return InOut(InQuad, t);
        case Ease::InCubic: return InCubic(t);
        case Ease::OutCubic: return 1.f - InCubic(1.f - t);
        case Ease::InOutCubic: return InOut(InCubic, t);
        case Ease::InQuart: return InQuart(t);
        case Ease::OutQuart: return 1.f - InQuart(1.f - t);
        case Ease::InOutQuart: return InOut(InQuart, t);
        case Ease::InQuint: return InQuint(t);
        case Ease::OutQuint: return 1.f - InQuint(1.f - t);
        case Ease::InOutQuint: return InOut(InQuint, t);
        case Ease::InExpo: return InExpo(t);
        case Ease::OutExpo: return 1.f - InExpo(1.f - t);
        case Ease::InOutExpo: return InOut(InExpo, t);
        case Ease::InCirc: return InCirc(t);
        case Ease::OutCirc: return 1.f - InCirc(1.f - t);
        case Ease::InOutCirc: return InOut(InCirc, t);
        case Ease::InElastic: return InElastic(t, period);
        case Ease::OutElastic: return 1.f - InElastic(1.f - t, period);
        case Ease::InOutElastic:
            return t < 0.5f ? InElastic(t * 2.f, period) * 0.5f : 1.f - InElastic((1.f - t) * 2.f, period) * 0.5f;
        case Ease::InBack: return InBack(t, overshoot);
        case Ease::OutBack: return 1.f - InBack(1.f - t, overshoot);
        case Ease::InOutBack:
            // Each half is drawn at half height, so the overshoot is enlarged to keep the dip near
            // 0.1 for the default value.
            return t < 0.5f ? InBack(t * 2.f, overshoot * 1.525f) * 0.5f
                            : 1.f - InBack((1.f - t) * 2.f, overshoot * 1.525f) * 0.5f;
        case Ease::InBounce: return 1.f - OutBounce(1.f - t);
        case Ease::OutBounce: return OutBounce(t);
        case Ease::InOutBounce:
            // Both halves are built from OutBounce, the first one flipped: t = 0.25 gives (1 -
            // 0.7656) * 0.5, about 0.117.
            return t < 0.5f ? (1.f - OutBounce(1.f - t * 2.f)) * 0.5f : OutBounce(t * 2.f - 1.f) * 0.5f + 0.5f;
        case Ease::Flash: return FlashShape(t, t, overshoot, period);
        case Ease::InFlash: return FlashShape(InQuad(t), t, overshoot, period);
        case Ease::OutFlash: return FlashShape(1.f - InQuad(1.f - t), t, overshoot, period);
        case Ease::InOutFlash: return FlashShape(InOut(InQuad, t), t, overshoot, period);
    }
    // Reached only by a value outside the enumerators, which then behaves as Linear.
    return t;
}

// The match is exact and case-sensitive, and out keeps its old value when nothing matches. A new
// ease needs an entry here as well as a case in EvaluateEase.
bool ParseEase(const std::string& name, Ease& out) {
    static const std::array<std::pair<const char*, Ease>, 35> kNames{{
        {"Linear", Ease::Linear},         {"InSine", Ease::InSine},           {"OutSine", Ease::OutSine},
        {"InOutSine", Ease::InOutSine},   {"InQuad", Ease::InQuad},           {"OutQuad", Ease::OutQuad},
        {"InOutQuad", Ease::InOutQuad},   {"InCubic", Ease::InCubic},         {"OutCubic", Ease::OutCubic},
        {"InOutCubic", Ease::InOutCubic}, {"InQuart", Ease::InQuart},         {"OutQuart", Ease::OutQuart},
        {"InOutQuart", Ease::InOutQuart}, {"InQuint", Ease::InQuint},         {"OutQuint", Ease::OutQuint},
        {"InOutQuint", Ease::InOutQuint}, {"InExpo", Ease::InExpo},           {"OutExpo", Ease::OutExpo},
        {"InOutExpo", Ease::InOutExpo},   {"InCirc", Ease::InCirc},           {"OutCirc", Ease::OutCirc},
        {"InOutCirc", Ease::InOutCirc},   {"InElastic", Ease::InElastic},     {"OutElastic", Ease::OutElastic},
        {"InOutElastic", Ease::InOutElastic}, {"InBack", Ease::InBack},       {"OutBack", Ease::OutBack},
        {"InOutBack", Ease::InOutBack},   {"InBounce", Ease::InBounce},       {"OutBounce", Ease::OutBounce},
        {"InOutBounce", Ease::InOutBounce}, {"Flash", Ease::Flash},           {"InFlash", Ease::InFlash},
        {"OutFlash", Ease::OutFlash},     {"InOutFlash", Ease::InOutFlash},
    }};
    for (const auto& [text, ease] : kNames)
        if (name == text) {
            out = ease;
            return true;
        }
    return false;
}

}  // namespace runtime
