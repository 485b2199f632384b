/*
 * Drives a game object along a PathCurve that begins at its position when the tween was made. The
 * constructor records the starting point and angles, the option setters adjust them into a path
 * and heading rules, and Apply turns each fraction into a world position and, if look-ahead is on,
 * a rotation. Locked axes keep the recorded starting values.
 */
#include "runtime/tween/PathTween.h"

#include <cmath>
#include <glm/geometric.hpp>

#include "runtime/scene/GameObject.h"
#include "runtime/scene/Transform.h"

namespace runtime {

PathTween::PathTween(Transform& target, std::vector<glm::vec3> wayPoints, float duration, PathType type,
                     PathMode mode, int resolution)
    : Tween(duration),
      m_Target(Ref<GameObject>::FromRaw(&target.GetGameObject())),
      m_Type(type),
      m_Mode(mode),
      m_Resolution(resolution) {
    m_Points.reserve(wayPoints.size() + 1);
    m_Points.push_back(target.GetPosition());
    m_Points.insert(m_Points.end(), wayPoints.begin(), wayPoints.end());
    m_StartEuler = target.GetEulerAngles();
    Rebuild();
}

PathTween& PathTween::SetOptions(bool closed, int lockPosition, int lockRotation) {
    m_Closed = closed;
    m_LockPosition = lockPosition;
    m_LockRotation = lockRotation;
    Rebuild();
    return *this;
}

PathTween& PathTween::SetLookAt(float lookAhead, std::optional<glm::vec3> forward, std::optional<glm::vec3> up) {
    m_LookAhead = std::isfinite(lookAhead) ? std::max(0.f, std::min(lookAhead, 1.f)) : 0.f;
    // Set before the forward offset, which is computed from it; a near-zero vector falls back to
    // +Y.
    m_Up = up && glm::length(*up) > 1e-6f ? glm::normalize(*up) : glm::vec3(0.f, 1.f, 0.f);
    // The inverse carries the chosen local axis onto +Z, which LookRotation in Apply then aims
    // along the path.
    m_ForwardOffset = forward && glm::length(*forward) > 1e-6f ? glm::inverse(LookRotation(*forward, m_Up))
                                                                : glm::quat(1.f, 0.f, 0.f, 0.f);
    return *this;
}

// Must run after any change to the points or the closed flag; the locks and look-ahead are read
// directly in Apply.
void PathTween::Rebuild() { m_Curve = PathCurve(m_Points, m_Type, m_Closed, m_Resolution); }

bool PathTween::TargetAlive() const { return m_Target.Get() != nullptr; }

void PathTween::Apply(float fraction) {
    GameObject* object = m_Target.Get();
    if (object == nullptr || m_Curve.IsEmpty()) return;
    Transform& transform = object->GetTransform();

    glm::vec3 position = m_Curve.PointAt(fraction);
    const glm::vec3& start = m_Points.front();
    if (m_LockPosition & AxisX) position.x = start.x;
    if (m_LockPosition & AxisY) position.y = start.y;
    if (m_LockPosition & AxisZ) position.z = start.z;
    transform.SetPosition(position);

    if (m_LookAhead <= 0.f || m_Curve.Length() <= 0.f) return;
    float ahead = fraction + m_LookAhead;
    // Wraps past the seam: 0.95 + 0.1 becomes 0.05. On an open path PointAt clamps to the end
    // instead.
    if (m_Closed) ahead -= std::floor(ahead);
    glm::vec3 direction = m_Curve.PointAt(ahead) - position;
    if (m_Mode == PathMode::TopDown2D) direction.y = 0.f;
    if (m_Mode == PathMode::Sidescroller2D) direction.z = 0.f;
    // At the very end the look-ahead point is the position itself: keep the last heading.
    if (glm::length(direction) < 1e-5f) return;
    glm::quat rotation = LookRotation(direction, m_Up) * m_ForwardOffset;
    if (m_LockRotation != AxisNone) {
        // Locks work per axis in degrees, so the rotation is split into angles, patched and
        // recombined.
        glm::vec3 euler = QuatToEuler(rotation);
        if (m_LockRotation & AxisX) euler.x = m_StartEuler.x;
        if (m_LockRotation & AxisY) euler.y = m_StartEuler.y;
        if (m_LockRotation & AxisZ) euler.z = m_StartEuler.z;
        rotation = EulerToQuat(euler);
    }
    transform.SetRotation(rotation);
}

}  // namespace runtime
