/*
 * Holds the capsule's dimensions and axis, raising Collider's shape version on each set and
 * keeping the axis index within 0 to 2.
 */
#include "runtime/physics/CapsuleCollider.h"

#include <algorithm>

#include "runtime/assets/FieldVisitor.h"

namespace runtime {

void CapsuleCollider::SetCenter(const glm::vec3& center) {
    _center = center;
    ShapeChanged();
}

void CapsuleCollider::SetRadius(float radius) {
    _radius = radius;
    ShapeChanged();
}

void CapsuleCollider::SetHeight(float height) {
    _height = height;
    ShapeChanged();
}

void CapsuleCollider::SetDirection(int direction) {
    // Out-of-range values go to the nearest axis: 5 becomes 2, -1 becomes 0.
    _direction = std::clamp(direction, 0, 2);
    ShapeChanged();
}

void CapsuleCollider::VisitFields(FieldVisitor& v) {
    Collider::VisitFields(v);
    v.Visit("center", _center);
    v.Visit("radius", _radius);
    v.Visit("height", _height);
    v.Visit("direction", _direction);
    // Loading bypasses SetDirection, so the clamp is repeated.
    if (v.IsReading()) _direction = std::clamp(_direction, 0, 2);
}

}  // namespace runtime
