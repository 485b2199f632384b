/*
 * Common base of the colliders: it joins and leaves the physics system, counts shape changes and
 * finds the body the collider belongs to.
 */
#include "runtime/physics/Collider.h"

#include "runtime/assets/FieldVisitor.h"
#include "runtime/physics/PhysicsSystem.h"
#include "runtime/physics/Rigidbody.h"
#include "runtime/scene/GameObject.h"

namespace runtime {

Collider::Collider() = default;
Collider::~Collider() = default;

void Collider::SetTrigger(bool trigger) {
    // Setting the same value again leaves the shape version alone.
    if (_isTrigger == trigger) return;
    _isTrigger = trigger;
    ShapeChanged();
}

Rigidbody* Collider::AttachedRigidbody() const {
    if (!HasGameObject()) return nullptr;
    // Bodies come and go, and objects change parents, only with a structure change.
    if (m_BodyFoundAt != StructureVersion()) {
        // A null result is cached too, so a collider without a body searches its parents once per
        // structure version.
        m_Body = GetGameObject().GetComponentInParent<Rigidbody>();
        m_BodyFoundAt = StructureVersion();
    }
    return m_Body;
}

void Collider::ShapeChanged() { ++m_ShapeVersion; }

void Collider::VisitFields(FieldVisitor& v) {
    Component::VisitFields(v);
    v.Visit("isTrigger", _isTrigger);
    v.Visit("navigationWalkable", _navigationWalkable);
    // Reading writes fields without their setters, so the version is raised here, for derived
    // colliders as well.
    if (v.IsReading()) ShapeChanged();
}

void Collider::OnEnable() {
    if (PhysicsSystem* physics = PhysicsSystem::Ensure()) physics->AddCollider(*this);
}

void Collider::OnDisable() {
    if (PhysicsSystem* physics = PhysicsSystem::Current()) physics->RemoveCollider(*this);
}

}  // namespace runtime
