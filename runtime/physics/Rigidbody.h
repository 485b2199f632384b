#pragma once

#include <cstdint>
#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>
#include <optional>

#include "runtime/components/Component.h"

namespace runtime {

// How a force or torque is applied.
enum class ForceMode {
    // Continuous, scaled by mass (or inertia) and the step.
    Force,
    // Continuous, ignoring mass.
    Acceleration,
    // Instant, scaled by mass (or inertia).
    Impulse,
    // Instant change of velocity, ignoring mass.
    VelocityChange,
};

// A rigid body: the colliders on its object move with it. Dynamic bodies are moved by the
// simulation and write their pose to the transform; kinematic bodies follow their transform or
// MovePosition and push dynamic bodies on the way.
class Rigidbody : public Component {
public:
    Rigidbody();
    ~Rigidbody() override;

    // Mass in kilograms.
    float GetMass() const { return _mass; }
    // Sets the mass (values at or below 0 become 0.0001).
    void SetMass(float mass);
    // Linear drag per second.
    float GetDrag() const { return _drag; }
    // Sets the linear drag.
    void SetDrag(float drag);
    // Angular drag per second.
    float GetAngularDrag() const { return _angularDrag; }
    // Sets the angular drag.
    void SetAngularDrag(float drag);
    // True when world gravity pulls the body.
    bool GetUseGravity() const { return _useGravity; }
    // Turns gravity on or off for the body.
    void SetUseGravity(bool useGravity);
    // True when the body is moved by its transform or MovePosition rather than the simulation.
    bool IsKinematic() const { return _isKinematic; }
    // Switches between kinematic and dynamic; a body made dynamic keeps the velocity set afterwards.
    void SetKinematic(bool kinematic);
    // True when rotation is left out of the simulation.
    bool GetFreezeRotation() const { return _freezeRotation; }
    // Keeps the body from turning (or lets it turn again).
    void SetFreezeRotation(bool freeze);
    // Limit of the angular speed in radians per second.
    float GetMaxAngularVelocity() const { return _maxAngularVelocity; }
    // Sets the angular speed limit.
    void SetMaxAngularVelocity(float limit);

    // World-space linear velocity.
    glm::vec3 GetVelocity() const { return m_Velocity; }
    // Sets the linear velocity (taken over at the next step).
    void SetVelocity(const glm::vec3& velocity);
    // World-space angular velocity in radians per second.
    glm::vec3 GetAngularVelocity() const { return m_AngularVelocity; }
    // Sets the angular velocity, held to the angular speed limit.
    void SetAngularVelocity(const glm::vec3& angularVelocity);

    // The body's world position (its object's position).
    glm::vec3 GetPosition() const;
    // The body's world rotation.
    glm::quat GetRotation() const;
    // Teleports the body (a kinematic body gets no velocity from the jump).
    void SetPosition(const glm::vec3& position);
    // Turns the body at once.
    void SetRotation(const glm::quat& rotation);
    // Moves the body to a position at the next physics step; a kinematic body sweeps there and
    // pushes what it meets, a dynamic body is placed there.
    void MovePosition(const glm::vec3& position);
    // Turns the body to a rotation at the next physics step.
    void MoveRotation(const glm::quat& rotation);

    // Applies a force at the centre of mass.
    void AddForce(const glm::vec3& force, ForceMode mode = ForceMode::Force);
    // Applies a torque; by default an immediate change of angular velocity that ignores mass.
    void AddTorque(const glm::vec3& torque, ForceMode mode = ForceMode::VelocityChange);

    // Fields: mass, drag, angularDrag, useGravity, isKinematic, freezeRotation, maxAngularVelocity.
    void VisitFields(FieldVisitor& visitor) override;
    // Joins the physics world.
    void OnEnable() override;
    // Leaves the physics world.
    void OnDisable() override;

private:
    friend class PhysicsWorld;

    void Changed();

    float _mass = 1.f;
    float _drag = 0.f;
    float _angularDrag = 0.05f;
    bool _useGravity = true;
    bool _isKinematic = false;
    bool _freezeRotation = false;
    float _maxAngularVelocity = 7.f;

    glm::vec3 m_Velocity{0.f};
    glm::vec3 m_AngularVelocity{0.f};
    // Forces and torques waiting for the next step, and instant changes not yet handed over.
    glm::vec3 m_PendingForce{0.f};
    glm::vec3 m_PendingTorque{0.f};
    glm::vec3 m_PendingTorqueImpulse{0.f};
    std::optional<glm::vec3> m_MoveTarget;
    std::optional<glm::quat> m_RotateTarget;
    bool m_VelocityDirty = false;
    bool m_Teleport = false;
    uint32_t m_SettingsVersion = 0;
};

}  // namespace runtime
