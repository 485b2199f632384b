#pragma once

#include <glm/vec3.hpp>

namespace runtime {

class Collider;
class GameObject;
class Rigidbody;

// What a ray cast hit.
struct RaycastHit {
    // The collider hit (live at the time of the cast).
    Collider* collider = nullptr;
    // World-space point of impact.
    glm::vec3 point{0.f};
    // World-space surface normal at the point.
    glm::vec3 normal{0.f};
    // Distance from the ray origin to the point.
    float distance = 0.f;
    // The game object of the collider hit, or null.
    GameObject* GetGameObject() const;
    // The rigid body the collider moves with, or null.
    Rigidbody* GetRigidbody() const;
};

}  // namespace runtime
