/*
 * Setters store the value as given and then call ShapeChanged; VisitFields hands both fields to
 * the visitor after the base class's own.
 */
#include "runtime/physics/SphereCollider.h"

#include "runtime/assets/FieldVisitor.h"

namespace runtime {

void SphereCollider::SetCenter(const glm::vec3& center) {
    _center = center;
    ShapeChanged();
}

void SphereCollider::SetRadius(float radius) {
    _radius = radius;
    ShapeChanged();
}

void SphereCollider::VisitFields(FieldVisitor& v) {
    Collider::VisitFields(v);
    v.Visit("center", _center);
    v.Visit("radius", _radius);
}

}  // namespace runtime
