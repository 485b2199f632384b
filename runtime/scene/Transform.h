#pragma once

#include <cstdint>
#include <glm/gtc/quaternion.hpp>
#include <glm/mat4x4.hpp>
#include <glm/vec3.hpp>

namespace runtime {

class GameObject;

// Placement of a game object relative to its parent. +Z is forward, +Y up, +X right.
// World placement is cached: every change of a local value, of the parent or of the hierarchy
// marks this transform and everything below it out of date, and the next world read rebuilds
// the chain from the nearest up-to-date parent.
class Transform {
public:
    explicit Transform(GameObject& owner) : m_Owner(owner) {}

    // The game object this transform places.
    GameObject& GetGameObject() const { return m_Owner; }
    // The parent's transform, or null for a root.
    Transform* GetParent() const;

    const glm::vec3& GetLocalPosition() const { return m_LocalPosition; }
    void SetLocalPosition(const glm::vec3& position) {
        m_LocalPosition = position;
        Invalidate();
    }
    const glm::quat& GetLocalRotation() const { return m_LocalRotation; }
    void SetLocalRotation(const glm::quat& rotation);
    const glm::vec3& GetLocalScale() const { return m_LocalScale; }
    void SetLocalScale(const glm::vec3& scale) {
        m_LocalScale = scale;
        Invalidate();
    }
    // Local rotation as Euler angles in degrees (X, then Y, then Z applied as Z·X·Y... as Y·X·Z).
    glm::vec3 GetLocalEulerAngles() const;
    void SetLocalEulerAngles(const glm::vec3& degrees);

    // World-space position.
    glm::vec3 GetPosition() const;
    void SetPosition(const glm::vec3& position);
    // World-space rotation.
    glm::quat GetRotation() const;
    void SetRotation(const glm::quat& rotation);
    // World rotation as Euler angles in degrees.
    glm::vec3 GetEulerAngles() const;
    void SetEulerAngles(const glm::vec3& degrees);
    // World-space scale, ignoring shear.
    glm::vec3 GetLossyScale() const;

    // World-space +Z axis.
    glm::vec3 Forward() const;
    // World-space +X axis.
    glm::vec3 Right() const;
    // World-space +Y axis.
    glm::vec3 Up() const;
    // Turns the transform so that +Z points along a direction (ignored when zero).
    void SetForward(const glm::vec3& direction);
    // Turns the transform so that +Z points at a world point.
    void LookAt(const glm::vec3& target, const glm::vec3& up = glm::vec3(0.f, 1.f, 0.f));

    // A number that changes whenever the world placement has changed since it was last read.
    uint32_t WorldVersion() const {
        Refresh();
        return m_WorldVersion;
    }

    // Local-to-world matrix.
    const glm::mat4& LocalToWorldMatrix() const;
    // World-to-local matrix.
    const glm::mat4& WorldToLocalMatrix() const;
    // A local point in world space.
    glm::vec3 TransformPoint(const glm::vec3& point) const;
    // A world point in local space.
    glm::vec3 InverseTransformPoint(const glm::vec3& point) const;
    // A local direction in world space (rotation only).
    glm::vec3 TransformDirection(const glm::vec3& direction) const;
    // A world direction in local space (rotation only).
    glm::vec3 InverseTransformDirection(const glm::vec3& direction) const;
    // Moves by an offset in world space.
    void Translate(const glm::vec3& offset) { SetPosition(GetPosition() + offset); }

private:
    friend class GameObject;

    // Marks the cached world placement of this transform and of everything below it out of date.
    void Invalidate();
    void Refresh() const;

    GameObject& m_Owner;
    glm::vec3 m_LocalPosition{0.f};
    glm::quat m_LocalRotation{1.f, 0.f, 0.f, 0.f};
    glm::vec3 m_LocalScale{1.f};
    // Below an out-of-date transform every transform is out of date, so marking stops early.
    mutable bool m_Dirty = true;
    mutable bool m_InverseDirty = true;
    mutable uint32_t m_WorldVersion = 0;
    mutable glm::mat4 m_World{1.f};
    mutable glm::mat4 m_WorldInverse{1.f};
    mutable glm::quat m_WorldRotation{1.f, 0.f, 0.f, 0.f};
    mutable glm::vec3 m_LossyScale{1.f};
};

// A rotation whose +Z looks along forward with +Y as near to up as possible.
glm::quat LookRotation(const glm::vec3& forward, const glm::vec3& up = glm::vec3(0.f, 1.f, 0.f));
// Euler angles in degrees (applied Z, then X, then Y) to a rotation.
glm::quat EulerToQuat(const glm::vec3& degrees);
// A rotation to Euler angles in degrees, each in [0, 360).
glm::vec3 QuatToEuler(const glm::quat& rotation);

}  // namespace runtime
