/*
 * Derives a camera pose from a target point, two angles and a distance. The pointer functions
 * change only these values, and Apply turns them into a position and a look direction, so it must
 * be called after a change for the view to follow.
 */
#include "runtime/editor/EditorCamera.h"

#include <algorithm>
#include <cmath>
#include <glm/geometric.hpp>
#include <glm/trigonometric.hpp>

#include "runtime/scene/Transform.h"

namespace runtime {

namespace {
constexpr float kDegreesPerPixel = 0.3f;
// Ground units per pixel of panning, per unit of distance.
constexpr float kPanPerPixel = 0.0016f;
constexpr float kZoomPerStep = 0.85f;
}  // namespace

void EditorCamera::Orbit(float dx, float dy) {
    m_Yaw += dx * kDegreesPerPixel;
    m_Pitch = std::clamp(m_Pitch + dy * kDegreesPerPixel, kMinPitch, kMaxPitch);
}

void EditorCamera::Pan(float dx, float dy) {
    float yaw = glm::radians(m_Yaw);
    glm::vec3 right(std::cos(yaw), 0.f, -std::sin(yaw));
    glm::vec3 ahead(std::sin(yaw), 0.f, std::cos(yaw));
    // Scaling by distance keeps the drag speed even on screen: at distance 30, 100 pixels move the
    // target 4.8 units.
    float scale = m_Distance * kPanPerPixel;
    // The ground follows the pointer: dragging right moves the view left.
    m_Target += (-dx * right + dy * ahead) * scale;
}

void EditorCamera::Zoom(float steps) {
    // Steps multiply, so zooming feels alike near and far: from 30, two steps in give 21.675 and
    // one step out about 35.3.
    m_Distance = std::clamp(m_Distance * std::pow(kZoomPerStep, steps), kMinDistance, kMaxDistance);
}

void EditorCamera::Frame(const glm::vec3& center, float radius) {
    m_Target = center;
    // A radius of 10 gives distance 22; a radius of 0.5 gives 1.1, raised to the minimum of 2.
    m_Distance = std::clamp(radius * 2.2f, kMinDistance, kMaxDistance);
}

glm::vec3 EditorCamera::Forward() const {
    float yaw = glm::radians(m_Yaw);
    float pitch = glm::radians(m_Pitch);
    return {std::sin(yaw) * std::cos(pitch), -std::sin(pitch), std::cos(yaw) * std::cos(pitch)};
}

glm::vec3 EditorCamera::Position() const { return m_Target - Forward() * m_Distance; }

void EditorCamera::Apply(Transform& transform) const {
    transform.SetPosition(Position());
    transform.LookAt(m_Target);
}

}  // namespace runtime
