#pragma once

#include "runtime/physics/Collider.h"

namespace runtime {

// A capsule collider: radius, total height (end to end) and axis (0 X, 1 Y, 2 Z) in local space.
class CapsuleCollider : public Collider {
public:
    ColliderShape Shape() const override { return ColliderShape::Capsule; }
    // Centre of the shape in local space.
    const glm::vec3& GetCenter() const { return _center; }
    // Moves the shape's centre.
    void SetCenter(const glm::vec3& center);
    // Radius of the caps and the body.
    float GetRadius() const { return _radius; }
    // Sets the radius.
    void SetRadius(float radius);
    // Total height including both caps.
    float GetHeight() const { return _height; }
    // Sets the total height.
    void SetHeight(float height);
    // Local axis index of the capsule's length: 0 X, 1 Y, 2 Z.
    int GetDirection() const { return _direction; }
    // Sets the axis (clamped to 0-2).
    void SetDirection(int direction);

    // Fields: isTrigger, navigationWalkable, center, radius, height, direction.
    void VisitFields(FieldVisitor& visitor) override;

private:
    glm::vec3 _center{0.f};
    float _radius = 0.5f;
    float _height = 2.f;
    int _direction = 1;
};

}  // namespace runtime
