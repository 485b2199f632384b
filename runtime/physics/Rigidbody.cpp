/*
 * Records what a script asks of a rigid body as plain state, without calling Bullet here. Setting
 * changes raise a version counter, velocity writes raise a dirty flag, and forces and torques add
 * up in pending sums. Direct placement writes the transform at once and flags a teleport, while
 * the Move calls only store a target. Enabling and disabling add the body to the physics system
 * and remove it.
 */
#include "runtime/physics/Rigidbody.h"

#include <algorithm>
#include <glm/geometric.hpp>

#include "runtime/assets/FieldVisitor.h"
#include "runtime/physics/PhysicsSystem.h"
#include "runtime/scene/GameObject.h"

namespace runtime {

Rigidbody::Rigidbody() = default;
Rigidbody::~Rigidbody() = default;

void Rigidbody::Changed() { ++m_SettingsVersion; }

void Rigidbody::SetMass(float mass) {
    // The floor keeps mass above zero, so dividing an impulse by it stays finite.
    _mass = std::max(mass, 0.0001f);
    Changed();
}

void Rigidbody::SetDrag(float drag) {
    _drag = std::max(drag, 0.f);
    Changed();
}

void Rigidbody::SetAngularDrag(float drag) {
    _angularDrag = std::max(drag, 0.f);
    Changed();
}

void Rigidbody::SetUseGravity(bool useGravity) {
    // An unchanged value returns early and leaves the version alone.
    if (_useGravity == useGravity) return;
    _useGravity = useGravity;
    Changed();
}

void Rigidbody::SetKinematic(bool kinematic) {
    if (_isKinematic == kinematic) return;
    _isKinematic = kinematic;
    Changed();
}

void Rigidbody::SetFreezeRotation(bool freeze) {
    if (_freezeRotation == freeze) return;
    _freezeRotation = freeze;
    Changed();
}

void Rigidbody::SetMaxAngularVelocity(float limit) { _maxAngularVelocity = std::max(limit, 0.f); }

void Rigidbody::SetVelocity(const glm::vec3& velocity) {
    m_Velocity = velocity;
    m_VelocityDirty = true;
}

void Rigidbody::SetAngularVelocity(const glm::vec3& angularVelocity) {
    float length = glm::length(angularVelocity);
    // Scales the whole vector so its axis is kept: with a limit of 7, (0, 14, 0) is multiplied by
    // 0.5 and becomes (0, 7, 0).
    m_AngularVelocity = length > _maxAngularVelocity && length > 0.f ? angularVelocity * (_maxAngularVelocity / length)
                                                                     : angularVelocity;
    m_VelocityDirty = true;
}

glm::vec3 Rigidbody::GetPosition() const { return GetTransform().GetPosition(); }

glm::quat Rigidbody::GetRotation() const { return GetTransform().GetRotation(); }

void Rigidbody::SetPosition(const glm::vec3& position) {
    // Drops a target left by an earlier MovePosition, so the latest request wins; a rotation
    // target stays pending.
    m_MoveTarget.reset();
    m_Teleport = true;
    GetTransform().SetPosition(position);
}

void Rigidbody::SetRotation(const glm::quat& rotation) {
    m_RotateTarget.reset();
    m_Teleport = true;
    GetTransform().SetRotation(rotation);
}

// The transform stays put here, and a second call before the target is used replaces the first.
void Rigidbody::MovePosition(const glm::vec3& position) { m_MoveTarget = position; }

void Rigidbody::MoveRotation(const glm::quat& rotation) { m_RotateTarget = glm::normalize(rotation); }

void Rigidbody::AddForce(const glm::vec3& force, ForceMode mode) {
    // Kinematic bodies ignore forces outright; nothing is kept for a later switch to dynamic.
    if (_isKinematic) return;
    switch (mode) {
        case ForceMode::Force: m_PendingForce += force; break;
        case ForceMode::Acceleration: m_PendingForce += force * _mass; break;
        // With mass 2, an impulse of 4 adds 2 to the velocity at once, while an acceleration of 4
        // queues a force of 8.
        case ForceMode::Impulse: SetVelocity(m_Velocity + force / std::max(_mass, 0.0001f)); break;
        case ForceMode::VelocityChange: SetVelocity(m_Velocity + force); break;
    }
}

void Rigidbody::AddTorque(const glm::vec3& torque, ForceMode mode) {
    if (_isKinematic) return;
    switch (mode) {
        case ForceMode::Force: m_PendingTorque += torque; break;
        // Scaled by mass as a stand-in for the inertia tensor, which only Bullet knows.
        case ForceMode::Acceleration: m_PendingTorque += torque * _mass; break;
        case ForceMode::Impulse: m_PendingTorqueImpulse += torque; break;
        // Goes through the setter, so the sum is held to the angular speed limit.
        case ForceMode::VelocityChange: SetAngularVelocity(m_AngularVelocity + torque); break;
    }
}

void Rigidbody::VisitFields(FieldVisitor& v) {
    Component::VisitFields(v);
    v.Visit("mass", _mass);
    v.Visit("drag", _drag);
    v.Visit("angularDrag", _angularDrag);
    v.Visit("useGravity", _useGravity);
    v.Visit("isKinematic", _isKinematic);
    v.Visit("freezeRotation", _freezeRotation);
    v.Visit("maxAngularVelocity", _maxAngularVelocity);
    // Reading fills the fields directly, bypassing the setters, so the mass floor and the version
    // bump are applied here.
    if (v.IsReading()) {
        _mass = std::max(_mass, 0.0001f);
        Changed();
    }
}

void Rigidbody::OnEnable() {
    if (PhysicsSystem* physics = PhysicsSystem::Ensure()) physics->AddBody(*this);
}

void Rigidbody::OnDisable() {
    // Removal is skipped when there is no current system.
    if (PhysicsSystem* physics = PhysicsSystem::Current()) physics->RemoveBody(*this);
}

}  // namespace runtime
