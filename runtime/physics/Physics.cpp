/*
 * Forwards static calls to the current engine's PhysicsSystem. Queries and getters use Current and
 * return a plain default when there is no system, while setters use Ensure, which creates one so
 * that the setting has somewhere to go.
 */
#include "runtime/physics/Physics.h"

#include <glm/geometric.hpp>

#include "runtime/physics/Collider.h"
#include "runtime/physics/ColliderGeometry.h"
#include "runtime/physics/PhysicsSettings.h"
#include "runtime/physics/PhysicsSystem.h"

namespace runtime {

bool Physics::Raycast(const Ray& ray, RaycastHit& hit, float maxDistance, int layerMask,
                      QueryTriggerInteraction triggers) {
    PhysicsSystem* physics = PhysicsSystem::Current();
    return physics != nullptr && physics->Raycast(ray, hit, maxDistance, layerMask, triggers);
}

bool Physics::Raycast(const glm::vec3& origin, const glm::vec3& direction, RaycastHit& hit, float maxDistance,
                      int layerMask, QueryTriggerInteraction triggers) {
    return Raycast(Ray{origin, direction}, hit, maxDistance, layerMask, triggers);
}

bool Physics::Raycast(const glm::vec3& origin, const glm::vec3& direction, float maxDistance, int layerMask) {
    RaycastHit hit;
    return Raycast(Ray{origin, direction}, hit, maxDistance, layerMask);
}

std::vector<Collider*> Physics::OverlapSphere(const glm::vec3& center, float radius, int layerMask,
                                              QueryTriggerInteraction triggers) {
    std::vector<Collider*> found;
    PhysicsSystem* physics = PhysicsSystem::Current();
    // Written as a negated comparison so that a NaN radius is rejected along with negative ones.
    if (physics == nullptr || !(radius >= 0.f)) return found;
    std::vector<Collider*> candidates;
    // The enclosing cube only narrows the candidates; a point at offset (0.9,0.9,0) is inside it
    // for radius 1 but 1.27 away, so the exact distance decides below.
    physics->QueryBounds(center - glm::vec3(radius), center + glm::vec3(radius), layerMask, candidates);
    for (Collider* collider : candidates) {
        if (collider->IsTrigger() && triggers == QueryTriggerInteraction::Ignore) continue;
        glm::vec3 normal;
        // Touching counts as overlap, and a centre inside a shape gives a negative distance, which
        // passes too. The capture is made per candidate and transforms a mesh's whole triangle
        // list, so large meshes make this query costly.
        if (ColliderGeometry::Capture(*collider).SignedDistance(center, normal) <= radius) found.push_back(collider);
    }
    return found;
}

glm::vec3 Physics::GetGravity() {
    PhysicsSystem* physics = PhysicsSystem::Current();
    return physics ? physics->GetGravity() : glm::vec3(0.f, -9.81f, 0.f);
}

void Physics::SetGravity(const glm::vec3& gravity) {
    // Ensure yields null when no engine is current, and the call then has no effect.
    if (PhysicsSystem* physics = PhysicsSystem::Ensure()) physics->SetGravity(gravity);
}

void Physics::IgnoreLayerCollision(int a, int b, bool ignore) {
    if (PhysicsSystem* physics = PhysicsSystem::Ensure()) physics->Settings().SetLayersCollide(a, b, !ignore);
}

bool Physics::GetIgnoreLayerCollision(int a, int b) {
    PhysicsSystem* physics = PhysicsSystem::Current();
    // Without a system no pair is ignored. Layers outside 0-31 count as ignored once a system
    // exists, since LayersCollide is false for them.
    return physics ? !physics->Settings().LayersCollide(a, b) : false;
}

}  // namespace runtime
