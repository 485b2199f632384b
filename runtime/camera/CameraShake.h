#pragma once

#include <cstdint>
#include <glm/vec3.hpp>

namespace runtime {

// A short shake: on each axis two sines of random phase whose amplitude falls to zero over the
// shake's duration. Seeded, so a run with the same seed shakes the same way.
class CameraShake {
public:
    // Starts a shake of amplitude world units over seconds at frequency Hz, replacing one that runs.
    void Start(float amplitude, float seconds, float frequency, uint64_t seed);
    // Ends the shake at once.
    void Stop();
    // Moves on by seconds of game time and returns the offset then, in the camera's axes (x right,
    // y up, z forward); zero once the shake is over.
    glm::vec3 Advance(float seconds);
    // True until the duration has passed.
    bool IsActive() const { return m_Elapsed < m_Duration; }
    // The offset at the current time.
    glm::vec3 Offset() const;

private:
    float m_Amplitude = 0.f;
    float m_Duration = 0.f;
    float m_Elapsed = 0.f;
    float m_Frequency = 0.f;
    glm::vec3 m_Phase{0.f};
    glm::vec3 m_SecondPhase{0.f};
};

}  // namespace runtime
