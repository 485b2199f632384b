#pragma once

#include "runtime/physics/Collider.h"

namespace runtime {

// A sphere collider: radius and centre in the object's local space.
class SphereCollider : public Collider {
public:
    ColliderShape Shape() const override { return ColliderShape::Sphere; }
    const glm::vec3& GetCenter() const { return _center; }
    void SetCenter(const glm::vec3& center);
    float GetRadius() const { return _radius; }
    void SetRadius(float radius);

    void VisitFields(FieldVisitor& visitor) override;

private:
    glm::vec3 _center{0.f};
    float _radius = 0.5f;
};

}  // namespace runtime
