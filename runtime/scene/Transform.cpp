/*
 * Stores position, rotation and scale relative to the parent and derives world values from them on
 * demand. Setters write the local value and call Invalidate, which marks the object and its
 * subtree dirty; getters call Refresh, which brings the parents up to date first and then fills
 * the caches. World-space setters convert their input into the parent's space, so they too end in
 * a local value. Euler angles and look directions pass through the free functions at the top, with
 * +z as forward.
 */
#include "runtime/scene/Transform.h"

#include <cmath>
#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtx/matrix_decompose.hpp>

#include "runtime/scene/GameObject.h"

namespace runtime {

namespace {
// fmod keeps the sign, so -90 becomes 270 by adding a turn. Values within rounding distance of 360
// read as 0.
float Wrap360(float degrees) {
    float wrapped = std::fmod(degrees, 360.f);
    if (wrapped < 0.f) wrapped += 360.f;
    if (wrapped >= 359.9999f) wrapped = 0.f;
    return wrapped;
}
}  // namespace

// Applied to a vector, the product turns about z first, then x, then y; QuatToEuler relies on this
// order.
glm::quat EulerToQuat(const glm::vec3& degrees) {
    glm::vec3 r = glm::radians(degrees);
    glm::quat qx = glm::angleAxis(r.x, glm::vec3(1, 0, 0));
    glm::quat qy = glm::angleAxis(r.y, glm::vec3(0, 1, 0));
    glm::quat qz = glm::angleAxis(r.z, glm::vec3(0, 0, 1));
    return qy * qx * qz;
}

glm::vec3 QuatToEuler(const glm::quat& q) {
    // Inverse of qy * qx * qz: the matrix element m[2][1] is -sin(x).
    glm::mat3 m = glm::mat3_cast(glm::normalize(q));
    float sx = -m[2][1];
    // Rounding can push the value slightly past 1, where asin would return NaN.
    sx = std::fmax(-1.f, std::fmin(1.f, sx));
    float x = std::asin(sx);
    float y = 0.f;
    float z = 0.f;
    if (std::fabs(sx) < 0.9999f) {
        y = std::atan2(m[2][0], m[2][2]);
        z = std::atan2(m[0][1], m[1][1]);
    } else {
        // Close to x = 90 or -90 degrees, y and z turn about the same axis and cannot be told
        // apart. z stays 0 and y takes the combined turn: (90, 30, 10) reads back as (90, 20, 0),
        // the same rotation.
        y = std::atan2(-m[0][2], m[0][0]);
    }
    return {Wrap360(glm::degrees(x)), Wrap360(glm::degrees(y)), Wrap360(glm::degrees(z))};
}

glm::quat LookRotation(const glm::vec3& forward, const glm::vec3& up) {
    float length = glm::length(forward);
    if (length < 1e-6f) return glm::quat(1, 0, 0, 0);
    glm::vec3 f = forward / length;
    glm::vec3 r = glm::cross(up, f);
    if (glm::length(r) < 1e-6f) {
        // Forward parallel to up: pick any perpendicular right.
        r = glm::cross(std::fabs(f.x) < 0.9f ? glm::vec3(1, 0, 0) : glm::vec3(0, 0, 1), f);
    }
    r = glm::normalize(r);
    // Up is rebuilt from the other two axes, so the basis is orthonormal even when the given up
    // was tilted. Forward (0,0,1) with up (0,1,0) gives right (1,0,0), which is the identity.
    glm::vec3 u = glm::cross(f, r);
    glm::mat3 basis(r, u, f);
    return glm::normalize(glm::quat_cast(basis));
}

Transform* Transform::GetParent() const {
    GameObject* parent = m_Owner.GetParent();
    return parent ? &parent->GetTransform() : nullptr;
}

void Transform::SetLocalRotation(const glm::quat& rotation) {
    m_LocalRotation = glm::normalize(rotation);
    Invalidate();
}
glm::vec3 Transform::GetLocalEulerAngles() const { return QuatToEuler(m_LocalRotation); }
void Transform::SetLocalEulerAngles(const glm::vec3& degrees) {
    m_LocalRotation = EulerToQuat(degrees);
    Invalidate();
}

void Transform::Invalidate() {
    // Stopping here is enough because a dirty transform has a dirty subtree: Refresh cleans the
    // parents before a child. Cleaning a child alone would break this, and later changes would not
    // reach it.
    if (m_Dirty) return;
    m_Dirty = true;
    for (const auto& child : m_Owner.GetChildren()) child->GetTransform().Invalidate();
}

void Transform::Refresh() const {
    if (!m_Dirty) return;
    // A point is scaled first, then rotated, then moved.
    glm::mat4 local = glm::translate(glm::mat4(1.f), m_LocalPosition) * glm::mat4_cast(m_LocalRotation) *
                      glm::scale(glm::mat4(1.f), m_LocalScale);
    if (const Transform* parent = GetParent()) {
        parent->Refresh();
        m_World = parent->m_World * local;
        m_WorldRotation = glm::normalize(parent->m_WorldRotation * m_LocalRotation);
        // A per-axis product that ignores rotation, so it is only approximate below a rotated
        // child of an unevenly scaled parent.
        m_LossyScale = parent->m_LossyScale * m_LocalScale;
    } else {
        m_World = local;
        m_WorldRotation = m_LocalRotation;
        m_LossyScale = m_LocalScale;
    }
    m_Dirty = false;
    // The inverse is left for WorldToLocalMatrix to compute when first asked, so transforms that
    // don't need it skip the cost.
    m_InverseDirty = true;
    ++m_WorldVersion;
}

const glm::mat4& Transform::LocalToWorldMatrix() const {
    Refresh();
    return m_World;
}

const glm::mat4& Transform::WorldToLocalMatrix() const {
    Refresh();
    if (m_InverseDirty) {
        m_WorldInverse = glm::inverse(m_World);
        m_InverseDirty = false;
    }
    return m_WorldInverse;
}

glm::vec3 Transform::GetPosition() const {
    Refresh();
    return glm::vec3(m_World[3]);
}

void Transform::SetPosition(const glm::vec3& position) {
    Transform* parent = GetParent();
    // Under an unrotated parent at x = 5 with scale 2, world x = 9 is stored as local x = 2.
    m_LocalPosition = parent ? parent->InverseTransformPoint(position) : position;
    Invalidate();
}

glm::quat Transform::GetRotation() const {
    Refresh();
    return m_WorldRotation;
}

void Transform::SetRotation(const glm::quat& rotation) {
    Transform* parent = GetParent();
    // Undoes the parent's rotation on the left, so that parent times local in Refresh gives the
    // requested rotation again.
    m_LocalRotation = glm::normalize(parent ? glm::inverse(parent->GetRotation()) * rotation : rotation);
    Invalidate();
}

glm::vec3 Transform::GetEulerAngles() const { return QuatToEuler(GetRotation()); }
void Transform::SetEulerAngles(const glm::vec3& degrees) { SetRotation(EulerToQuat(degrees)); }

glm::vec3 Transform::GetLossyScale() const {
    Refresh();
    return m_LossyScale;
}

glm::vec3 Transform::Forward() const { return GetRotation() * glm::vec3(0, 0, 1); }
glm::vec3 Transform::Right() const { return GetRotation() * glm::vec3(1, 0, 0); }
glm::vec3 Transform::Up() const { return GetRotation() * glm::vec3(0, 1, 0); }

void Transform::SetForward(const glm::vec3& direction) {
    if (glm::length(direction) < 1e-6f) return;
    SetRotation(LookRotation(direction));
}

void Transform::LookAt(const glm::vec3& target, const glm::vec3& up) {
    glm::vec3 direction = target - GetPosition();
    // A target at the object's own position gives no direction, so the rotation stays as it is.
    if (glm::length(direction) < 1e-6f) return;
    SetRotation(LookRotation(direction, up));
}

glm::vec3 Transform::TransformPoint(const glm::vec3& point) const {
    // The 1 in w makes the translation apply.
    return glm::vec3(LocalToWorldMatrix() * glm::vec4(point, 1.f));
}

glm::vec3 Transform::InverseTransformPoint(const glm::vec3& point) const {
    return glm::vec3(WorldToLocalMatrix() * glm::vec4(point, 1.f));
}

// Uses the rotation alone, so scale and position don't affect the result and its length is kept.
glm::vec3 Transform::TransformDirection(const glm::vec3& direction) const { return GetRotation() * direction; }

glm::vec3 Transform::InverseTransformDirection(const glm::vec3& direction) const {
    return glm::inverse(GetRotation()) * direction;
}

}  // namespace runtime
