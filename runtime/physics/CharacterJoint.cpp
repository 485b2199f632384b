/*
 * Keeps a joint's fields and has the physics system make or drop the joint as the component is
 * enabled or disabled. Setters store their values first and then call Changed, which replaces a
 * live joint.
 */
#include "runtime/physics/CharacterJoint.h"

#include "runtime/assets/FieldVisitor.h"
#include "runtime/physics/PhysicsSystem.h"
#include "runtime/physics/Rigidbody.h"

namespace runtime {

CharacterJoint::CharacterJoint() = default;
CharacterJoint::~CharacterJoint() = default;

void CharacterJoint::Changed() {
    // While disabled, a setter only stores its value; OnEnable later adds the joint with whatever
    // the fields then hold.
    if (!IsActiveAndEnabled()) return;
    // A changed joint is made again from its new fields.
    if (PhysicsSystem* physics = PhysicsSystem::Current()) {
        physics->RemoveJoint(*this);
        physics->AddJoint(*this);
    }
}

void CharacterJoint::SetConnectedBody(Rigidbody* body) {
    _connectedBody = body ? Ref<Rigidbody>::FromRaw(body) : Ref<Rigidbody>();
    Changed();
}

void CharacterJoint::SetAnchor(const glm::vec3& anchor) {
    _anchor = anchor;
    Changed();
}

void CharacterJoint::SetConnectedAnchor(const glm::vec3& anchor) {
    _connectedAnchor = anchor;
    // Cleared before Changed, because the joint made there would otherwise have its connected
    // anchor computed from the poses instead of using the one given.
    _autoConfigureConnectedAnchor = false;
    Changed();
}

void CharacterJoint::SetLimits(const glm::vec3& axis, const glm::vec3& swingAxis, float lowTwist, float highTwist,
                               float swing1, float swing2) {
    // All six values are in place before the single Changed, so the joint is remade once and not
    // from a mix of old and new limits.
    _axis = axis;
    _swingAxis = swingAxis;
    _lowTwistLimit = lowTwist;
    _highTwistLimit = highTwist;
    _swing1Limit = swing1;
    _swing2Limit = swing2;
    Changed();
}

void CharacterJoint::VisitFields(FieldVisitor& v) {
    Component::VisitFields(v);
    v.Visit("connectedBody", _connectedBody);
    v.Visit("anchor", _anchor);
    v.Visit("connectedAnchor", _connectedAnchor);
    v.Visit("autoConfigureConnectedAnchor", _autoConfigureConnectedAnchor);
    v.Visit("axis", _axis);
    v.Visit("swingAxis", _swingAxis);
    v.Visit("lowTwistLimit", _lowTwistLimit);
    v.Visit("highTwistLimit", _highTwistLimit);
    v.Visit("swing1Limit", _swing1Limit);
    v.Visit("swing2Limit", _swing2Limit);
    v.Visit("enableCollision", _enableCollision);
}

void CharacterJoint::OnEnable() {
    if (PhysicsSystem* physics = PhysicsSystem::Ensure()) physics->AddJoint(*this);
}

void CharacterJoint::OnDisable() {
    // Without a current physics system there is no joint to take out.
    if (PhysicsSystem* physics = PhysicsSystem::Current()) physics->RemoveJoint(*this);
}

}  // namespace runtime
