/*
 * Stores the box's centre and edge lengths; each setter reports its change through ShapeChanged,
 * which raises the version counter kept in Collider.
 */
#include "runtime/physics/BoxCollider.h"

#include "runtime/assets/FieldVisitor.h"

namespace runtime {

void BoxCollider::SetCenter(const glm::vec3& center) {
    _center = center;
    ShapeChanged();
}

void BoxCollider::SetSize(const glm::vec3& size) {
    _size = size;
    ShapeChanged();
}

void BoxCollider::VisitFields(FieldVisitor& v) {
    Collider::VisitFields(v);
    v.Visit("center", _center);
    v.Visit("size", _size);
}

}  // namespace runtime
