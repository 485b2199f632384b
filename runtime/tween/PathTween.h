#pragma once

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>
#include <memory>
#include <optional>
#include <vector>

#include "runtime/scene/Object.h"
#include "runtime/tween/PathCurve.h"
#include "runtime/tween/Tween.h"

namespace runtime {

class GameObject;
class Transform;

// Which axes a path moves on and orientation turns about.
enum class PathMode {
    // Like Full3D.
    Ignore,
    // Free movement on all three axes.
    Full3D,
    // Orientation turns about the vertical axis only.
    TopDown2D,
    // Orientation stays in the X-Y plane.
    Sidescroller2D,
};

// Axes a path tween may keep fixed (bit flags).
enum AxisConstraint : int { AxisNone = 0, AxisX = 1, AxisY = 2, AxisZ = 4 };

// Moves a transform from where it stands through way-points, optionally turning it to look ahead.
class PathTween final : public Tween {
public:
    // A tween of target through wayPoints (world positions) over duration seconds.
    PathTween(Transform& target, std::vector<glm::vec3> wayPoints, float duration, PathType type, PathMode mode,
              int resolution);

    // Closes the path back to its start and locks position or rotation axes (AxisConstraint flags).
    PathTween& SetOptions(bool closed, int lockPosition = AxisNone, int lockRotation = AxisNone);
    // Turns the target to look at the point lookAhead (a fraction of the path) further on;
    // forward names the target's local axis that should point ahead (default +Z).
    PathTween& SetLookAt(float lookAhead, std::optional<glm::vec3> forward = std::nullopt,
                         std::optional<glm::vec3> up = std::nullopt);

    // The path followed, starting at the target's position when the tween was made.
    const PathCurve& Curve() const { return m_Curve; }
    // The settings in force.
    PathType GetPathType() const { return m_Type; }
    PathMode GetPathMode() const { return m_Mode; }
    bool IsClosed() const { return m_Closed; }
    float LookAhead() const { return m_LookAhead; }

protected:
    void Apply(float fraction) override;
    bool TargetAlive() const override;
    bool IsEmpty() const override { return m_Curve.Length() <= 0.f; }

private:
    void Rebuild();

    Ref<GameObject> m_Target;
    std::vector<glm::vec3> m_Points;
    PathType m_Type;
    PathMode m_Mode;
    int m_Resolution;
    bool m_Closed = false;
    int m_LockPosition = AxisNone;
    int m_LockRotation = AxisNone;
    float m_LookAhead = 0.f;
    glm::quat m_ForwardOffset{1.f, 0.f, 0.f, 0.f};
    glm::vec3 m_Up{0.f, 1.f, 0.f};
    glm::vec3 m_StartEuler{0.f};
    PathCurve m_Curve;
};

}  // namespace runtime
