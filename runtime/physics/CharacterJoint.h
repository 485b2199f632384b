#pragma once

#include <glm/vec3.hpp>

#include "runtime/components/Component.h"
#include "runtime/scene/Object.h"

namespace runtime {

class Rigidbody;

// A ragdoll joint: a cone-twist link between the rigid body on this object and a connected body
// (or the world when none). Angles in degrees; anchor and axes in this object's local space.
class CharacterJoint : public Component {
public:
    CharacterJoint();
    ~CharacterJoint() override;

    // The body at the other end, or null for the world.
    Rigidbody* GetConnectedBody() const { return _connectedBody.Get(); }
    // Links the joint to another body (null: the world).
    void SetConnectedBody(Rigidbody* body);
    // The joint point in this object's local space.
    const glm::vec3& GetAnchor() const { return _anchor; }
    // Moves the joint point.
    void SetAnchor(const glm::vec3& anchor);
    // The joint point in the connected body's local space (computed when the joint is made, unless
    // autoConfigureConnectedAnchor is off).
    const glm::vec3& GetConnectedAnchor() const { return _connectedAnchor; }
    // Sets the connected anchor and stops computing it.
    void SetConnectedAnchor(const glm::vec3& anchor);
    // Twist axis in local space.
    const glm::vec3& GetAxis() const { return _axis; }
    // Swing axis in local space.
    const glm::vec3& GetSwingAxis() const { return _swingAxis; }
    // Twist limits about the twist axis.
    float GetLowTwistLimit() const { return _lowTwistLimit; }
    float GetHighTwistLimit() const { return _highTwistLimit; }
    // Swing limit about the swing axis.
    float GetSwing1Limit() const { return _swing1Limit; }
    // Swing limit about the axis normal to both.
    float GetSwing2Limit() const { return _swing2Limit; }
    // True when the two linked bodies collide with each other.
    bool GetEnableCollision() const { return _enableCollision; }
    // True when the connected anchor is computed from the poses when the joint is made.
    bool GetAutoConfigureConnectedAnchor() const { return _autoConfigureConnectedAnchor; }
    // Sets the twist axis, swing axis and limits at once.
    void SetLimits(const glm::vec3& axis, const glm::vec3& swingAxis, float lowTwist, float highTwist, float swing1,
                   float swing2);
    // True once the joint links two bodies in the world.
    bool IsConnected() const { return m_Connected; }

    // Fields: connectedBody, anchor, connectedAnchor, autoConfigureConnectedAnchor, axis, swingAxis,
    // lowTwistLimit, highTwistLimit, swing1Limit, swing2Limit, enableCollision.
    void VisitFields(FieldVisitor& visitor) override;
    // Asks the physics world to make the joint.
    void OnEnable() override;
    // Removes the joint from the world.
    void OnDisable() override;

private:
    friend class PhysicsWorld;
    void Changed();

    Ref<Rigidbody> _connectedBody;
    glm::vec3 _anchor{0.f};
    glm::vec3 _connectedAnchor{0.f};
    glm::vec3 _axis{1.f, 0.f, 0.f};
    glm::vec3 _swingAxis{0.f, 1.f, 0.f};
    float _lowTwistLimit = -20.f;
    float _highTwistLimit = 70.f;
    float _swing1Limit = 40.f;
    float _swing2Limit = 40.f;
    bool _enableCollision = false;
    bool _autoConfigureConnectedAnchor = true;

    bool m_Connected = false;
};

}  // namespace runtime
