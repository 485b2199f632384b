#pragma once

#include <cstdint>
#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

#include "runtime/components/Component.h"

namespace runtime {

class Rigidbody;

// The kinds of collision shape.
enum class ColliderShape { Box, Sphere, Capsule, Mesh };

// Base of every collider: a shape on the object's layer, solid or a trigger. A collider takes part
// in the physics world while it is enabled on an active object; it moves with the rigid body on its
// object, or else follows its transform.
class Collider : public Component {
public:
    Collider();
    ~Collider() override;

    // The shape kind.
    virtual ColliderShape Shape() const = 0;
    // True when the collider only reports overlaps and never pushes.
    bool IsTrigger() const { return _isTrigger; }
    // Makes the collider a trigger or solid.
    void SetTrigger(bool trigger);
    // True when navigation treats the collider as walkable ground rather than an obstacle.
    bool IsNavigationWalkable() const { return _navigationWalkable; }
    // Sets the navigation flag.
    void SetNavigationWalkable(bool walkable) { _navigationWalkable = walkable; }
    // The rigid body the collider moves with (on its object or a parent), or null.
    Rigidbody* AttachedRigidbody() const;
    // The collider's index in the physics world's collider registry, or -1 when not registered.
    int RegistryIndex() const { return m_RegistryIndex; }
    // Bumped whenever the shape changes, so that the world rebuilds it.
    uint32_t ShapeVersion() const { return m_ShapeVersion; }

    // Fields: isTrigger, navigationWalkable.
    void VisitFields(FieldVisitor& visitor) override;
    // Joins the physics world.
    void OnEnable() override;
    // Leaves the physics world.
    void OnDisable() override;

protected:
    // Records a change of the shape's fields.
    void ShapeChanged();

    bool _isTrigger = false;
    bool _navigationWalkable = true;

private:
    friend class ColliderRegistry;
    int m_RegistryIndex = -1;
    uint32_t m_ShapeVersion = 0;
    // The attached body as found at a structure version (see Object::StructureVersion).
    mutable Rigidbody* m_Body = nullptr;
    mutable uint64_t m_BodyFoundAt = 0;
};

}  // namespace runtime
