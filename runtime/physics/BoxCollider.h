#pragma once

#include "runtime/physics/Collider.h"

namespace runtime {

// A box collider: size and centre in the object's local space.
class BoxCollider : public Collider {
public:
    ColliderShape Shape() const override { return ColliderShape::Box; }
    // Centre of the shape in local space.
    const glm::vec3& GetCenter() const { return _center; }
    // Moves the shape's centre.
    void SetCenter(const glm::vec3& center);
    // Edge lengths in local space.
    const glm::vec3& GetSize() const { return _size; }
    // Sets the edge lengths.
    void SetSize(const glm::vec3& size);

    // Fields: isTrigger, navigationWalkable, center, size.
    void VisitFields(FieldVisitor& visitor) override;

private:
    glm::vec3 _center{0.f};
    glm::vec3 _size{1.f};
};

}  // namespace runtime
