/*
 * Fills a NavGeometry in two passes: first from enabled components that implement
 * INavGeometrySource, then from the physics system's static geometry. Both passes apply the same
 * layer mask and optional root. Without a current engine neither pass runs; without a physics
 * system only the first does.
 */
#include "runtime/nav/NavGeometryGatherer.h"

#include "runtime/app/Engine.h"
#include "runtime/nav/INavGeometrySource.h"
#include "runtime/nav/NavGeometry.h"
#include "runtime/physics/Collider.h"
#include "runtime/physics/PhysicsSystem.h"
#include "runtime/scene/GameObject.h"

namespace runtime {

namespace {

bool Below(const GameObject* object, const GameObject* root) {
    for (const GameObject* at = object; at != nullptr; at = at->GetParent())
        if (at == root) return true;
    return false;
}

// The range test comes first because shifting by a negative amount or by 32 and more is undefined.
// Layer 3 passes mask 8, since 8 >> 3 is 1.
bool OnMask(int layer, int mask) { return layer >= 0 && layer < 32 && ((static_cast<unsigned>(mask) >> layer) & 1u); }

}  // namespace

void NavGeometryGatherer::Gather(NavGeometry& out, int layerMask, const GameObject* root) {
    Engine* engine = Engine::Current();
    if (engine == nullptr) return;
    for (Component* component : engine->AllComponents(false)) {
        auto* source = dynamic_cast<INavGeometrySource*>(component);
        if (source == nullptr || !component->IsEnabled()) continue;
        const GameObject& object = component->GetGameObject();
        if (!object.ActiveInHierarchy() || !OnMask(object.GetLayer(), layerMask)) continue;
        if (root != nullptr && !Below(&object, root)) continue;
        source->CollectNavGeometry(out);
    }
    PhysicsSystem* physics = PhysicsSystem::Current();
    if (physics == nullptr) return;
    // Identity, because the collected vertices are taken as world coordinates already.
    const glm::mat4 world(1.f);
    for (const StaticGeometry& geometry : physics->CollectStaticGeometry()) {
        if (!OnMask(geometry.layer, layerMask)) continue;
        // Geometry without a collider has no place in the hierarchy, so a root excludes it.
        if (root != nullptr && (geometry.collider == nullptr || !Below(&geometry.collider->GetGameObject(), root))) continue;
        out.AddMesh(world, geometry.vertices, geometry.indices, geometry.walkable);
    }
}

}  // namespace runtime
