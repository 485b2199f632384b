/*
 * Feeds one box to NavGeometry: the stored centre and size stay local, and the object's world
 * matrix passed along with them places the box in the level.
 */
#include "runtime/nav/NavMeshSourceBox.h"

#include "runtime/assets/FieldVisitor.h"
#include "runtime/nav/NavGeometry.h"
#include "runtime/scene/Transform.h"

namespace runtime {

void NavMeshSourceBox::VisitFields(FieldVisitor& v) {
    Component::VisitFields(v);
    v.Visit("center", _center);
    v.Visit("size", _size);
    v.Visit("walkable", _walkable);
}

void NavMeshSourceBox::CollectNavGeometry(NavGeometry& out) const {
    out.AddBox(GetTransform().LocalToWorldMatrix(), _center, _size, _walkable);
}

}  // namespace runtime
