#pragma once

#include "runtime/physics/Collider.h"

namespace runtime {

// A sphere collider: radius and centre in the object's local space.
class SphereCollider : public Collider {
public:
    ColliderShape Shape() const override { return ColliderShape::Sphere; }
    // Centre of the shape in local space.
    const glm::vec3& GetCenter() const { return _center; }
    // Moves the shape's centre.
    void SetCenter(const glm::vec3& center);
    // Radius in local units (scaled by the largest axis).
    float GetRadius() const { return _radius; }
    // Sets the radius.
    void SetRadius(float radius);

    // Fields: isTrigger, navigationWalkable, center, radius.
    void VisitFields(FieldVisitor& visitor) override;

private:
    glm::vec3 _center{0.f};
    float _radius = 0.5f;
};

}  // namespace runtime
