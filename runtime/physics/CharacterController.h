#pragma once

#include <cstdint>

#include "runtime/physics/Collider.h"

namespace runtime {

// Which sides touched something during the last move (bit flags).
enum CollisionFlags : uint32_t {
    CollisionNone = 0,
    CollisionSides = 1,
    CollisionAbove = 2,
    CollisionBelow = 4,
};

// A capsule moved by offsets that slides along what it meets instead of passing through. It is not
// pushed by the simulation; for triggers it counts as a kinematic body.
class CharacterController : public Collider {
public:
    ColliderShape Shape() const override { return ColliderShape::Capsule; }

    // Moves by a world-space offset with collide-and-slide; returns the sides that touched.
    uint32_t Move(const glm::vec3& offset);
    // True when the last move touched ground below.
    bool IsGrounded() const { return m_Grounded; }
    // The velocity of the last move (actual displacement over the frame time).
    const glm::vec3& GetVelocity() const { return m_Velocity; }
    // Flags of the last move.
    uint32_t GetCollisionFlags() const { return m_Flags; }

    // Centre of the shape in local space.
    const glm::vec3& GetCenter() const { return _center; }
    // Moves the shape's centre.
    void SetCenter(const glm::vec3& center);
    // Radius of the capsule.
    float GetRadius() const { return _radius; }
    // Sets the radius.
    void SetRadius(float radius);
    // Total height including both caps.
    float GetHeight() const { return _height; }
    // Sets the total height.
    void SetHeight(float height);
    // Steepest ground, in degrees, that counts as ground.
    float GetSlopeLimit() const { return _slopeLimit; }
    // Sets the slope limit.
    void SetSlopeLimit(float degrees) { _slopeLimit = degrees; }
    // Gap kept between the capsule and what it touches.
    float GetSkinWidth() const { return _skinWidth; }
    // Sets the skin width.
    void SetSkinWidth(float width) { _skinWidth = width; }
    // Moves shorter than this are ignored.
    float GetMinMoveDistance() const { return _minMoveDistance; }
    // Sets the shortest move.
    void SetMinMoveDistance(float distance) { _minMoveDistance = distance; }

    // Fields: isTrigger, navigationWalkable, center, radius, height, slopeLimit, skinWidth, minMoveDistance.
    void VisitFields(FieldVisitor& visitor) override;

private:
    glm::vec3 _center{0.f};
    float _radius = 0.5f;
    float _height = 2.f;
    float _slopeLimit = 45.f;
    float _skinWidth = 0.08f;
    float _minMoveDistance = 0.001f;

    bool m_Grounded = false;
    glm::vec3 m_Velocity{0.f};
    uint32_t m_Flags = CollisionNone;
};

}  // namespace runtime
