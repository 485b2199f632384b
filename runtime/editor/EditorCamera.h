#pragma once

#include <glm/vec3.hpp>

namespace runtime {

class Transform;

// The editor's free camera: it orbits a target point on the ground, pans across the ground and
// zooms towards the target. Angles in degrees; pitch above 0 looks down.
class EditorCamera {
public:
    // Turns around the target by a pointer movement in pixels.
    void Orbit(float dx, float dy);
    // Slides the target across the ground by a pointer movement in pixels.
    void Pan(float dx, float dy);
    // Moves closer (steps above 0) or away.
    void Zoom(float steps);
    // Looks at a point from a distance that shows a radius around it.
    void Frame(const glm::vec3& center, float radius);
    // Places a camera's transform.
    void Apply(Transform& transform) const;

    glm::vec3 Position() const;
    glm::vec3 Forward() const;
    const glm::vec3& Target() const { return m_Target; }
    float Distance() const { return m_Distance; }
    float Pitch() const { return m_Pitch; }

    static constexpr float kMinPitch = 5.f;
    static constexpr float kMaxPitch = 89.f;
    static constexpr float kMinDistance = 2.f;
    static constexpr float kMaxDistance = 300.f;

private:
    glm::vec3 m_Target{0.f, 0.f, 8.f};
    float m_Yaw = 0.f;
    float m_Pitch = 55.f;
    float m_Distance = 30.f;
};

}  // namespace runtime
