#pragma once

#include <glm/vec3.hpp>
#include <limits>
#include <vector>

#include "runtime/physics/Ray.h"
#include "runtime/physics/RaycastHit.h"

namespace runtime {

class Collider;

// Whether queries see triggers.
enum class QueryTriggerInteraction { Collide, Ignore };

// Scene queries and world settings of the current engine's physics.
class Physics {
public:
    // The layer that default ray casts leave out.
    static constexpr int IgnoreRaycastLayer = 2;
    // Every layer but the ignore-ray-cast layer.
    static constexpr int DefaultRaycastLayers = ~(1 << IgnoreRaycastLayer);
    // Every layer.
    static constexpr int AllLayers = ~0;
    // No distance limit.
    static constexpr float Infinity = std::numeric_limits<float>::infinity();

    // The closest collider hit by a ray within maxDistance on the mask's layers; false on a miss or
    // a zero direction.
    static bool Raycast(const Ray& ray, RaycastHit& hit, float maxDistance = Infinity,
                        int layerMask = DefaultRaycastLayers,
                        QueryTriggerInteraction triggers = QueryTriggerInteraction::Collide);
    // The same from an origin and a direction.
    static bool Raycast(const glm::vec3& origin, const glm::vec3& direction, RaycastHit& hit,
                        float maxDistance = Infinity, int layerMask = DefaultRaycastLayers,
                        QueryTriggerInteraction triggers = QueryTriggerInteraction::Collide);
    // True when the ray hits anything.
    static bool Raycast(const glm::vec3& origin, const glm::vec3& direction, float maxDistance = Infinity,
                        int layerMask = DefaultRaycastLayers);
    // Colliders on the mask's layers that overlap a sphere.
    static std::vector<Collider*> OverlapSphere(const glm::vec3& center, float radius, int layerMask = AllLayers,
                                                QueryTriggerInteraction triggers = QueryTriggerInteraction::Collide);

    // World gravity.
    static glm::vec3 GetGravity();
    // Sets the world gravity.
    static void SetGravity(const glm::vec3& gravity);
    // Stops (or restarts) collisions between two layers.
    static void IgnoreLayerCollision(int a, int b, bool ignore = true);
    // True when the two layers do not collide.
    static bool GetIgnoreLayerCollision(int a, int b);
};

}  // namespace runtime
