/*
 * Computes a fading offset purely from elapsed time and phases drawn in Start. Advance moves the
 * clock, while Offset only evaluates it and can be called repeatedly within a frame. A duration of
 * 0 means inactive, so Offset returns before dividing by it.
 */
#include "runtime/camera/CameraShake.h"

#include <algorithm>
#include <cmath>

#include "runtime/time/Random.h"

namespace runtime {

namespace {
constexpr float kTwoPi = 6.28318530718f;

float Phase(uint64_t& state) { return kTwoPi * Random::NextUnit(state); }
}  // namespace

void CameraShake::Start(float amplitude, float seconds, float frequency, uint64_t seed) {
    // Written as negated comparisons so that NaN also stops the shake.
    if (!(seconds > 0.f) || !(amplitude > 0.f)) {
        Stop();
        return;
    }
    m_Amplitude = amplitude;
    m_Duration = seconds;
    m_Elapsed = 0.f;
    m_Frequency = std::max(0.f, frequency);
    for (int axis = 0; axis < 3; ++axis) {
        m_Phase[axis] = Phase(seed);
        m_SecondPhase[axis] = Phase(seed);
    }
}

void CameraShake::Stop() {
    m_Elapsed = 0.f;
    m_Duration = 0.f;
}

glm::vec3 CameraShake::Advance(float seconds) {
    if (!IsActive()) return glm::vec3(0.f);
    if (seconds > 0.f) m_Elapsed += seconds;
    return Offset();
}

glm::vec3 CameraShake::Offset() const {
    if (!IsActive()) return glm::vec3(0.f);
    float left = 1.f - m_Elapsed / m_Duration;
    // Squared falloff: halfway through, a quarter of the amplitude is left.
    float strength = m_Amplitude * left * left;
    // The sine weights 0.65 and 0.35 add up to 1, so no axis exceeds strength.
    float t = kTwoPi * m_Frequency * m_Elapsed;
    glm::vec3 offset;
    for (int axis = 0; axis < 3; ++axis)
        offset[axis] = strength * (0.65f * std::sin(t + m_Phase[axis]) + 0.35f * std::sin(1.73f * t + m_SecondPhase[axis]));
    // Along the view the shake hardly shows; it stays small there.
    offset.z *= 0.3f;
    return offset;
}

}  // namespace runtime
