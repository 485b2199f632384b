/*
 * Turns the level's tappable objects into screen areas and chooses the one a tap means. Find
 * projects each object's collider, grows its box to the minimum size, then hands the projected
 * rope particles to the movable anchors among those targets. Pick tests a point against that list
 * with Holds and settles overlaps by Distance. Targets hold screen positions of the moment, so a
 * list is stale once the camera or the objects move.
 */
#include "game/gameplay/TapTargets.h"

#include <algorithm>
#include <glm/common.hpp>
#include <glm/geometric.hpp>
#include <limits>

#include "game/gameplay/Playfield.h"
#include "game/gameplay/RopeObstacle.h"
#include "runtime/app/Engine.h"
#include "runtime/render/Camera.h"
#include "runtime/rope/Rope.h"
#include "runtime/scene/GameObject.h"

namespace {

bool Movable(const runtime::GameObject* end) { return end != nullptr && end->GetComponent<RopeObstacle>() != nullptr; }

}  // namespace

bool TapTargets::Target::Holds(glm::vec2 point) const {
    if (area.Contains(point)) return true;
    // With a minimum of 64, each rope point takes taps up to 32 pixels away on either axis, edges
    // included.
    const float half = minimum * 0.5f;
    return std::any_of(rope.begin(), rope.end(), [&](glm::vec2 each) {
        return std::abs(point.x - each.x) <= half && std::abs(point.y - each.y) <= half;
    });
}

float TapTargets::Target::Distance(glm::vec2 point) const {
    float nearest = glm::distance(point, centre);
    for (glm::vec2 each : rope) nearest = std::min(nearest, glm::distance(point, each));
    return nearest;
}

std::vector<TapTargets::Target> TapTargets::Find(const runtime::Camera& camera, float minimum) {
    std::vector<Target> targets;
    for (runtime::GameObject* object : Playfield::TapObjects()) {
        if (!object->ActiveInHierarchy()) continue;
        const glm::vec3 centre = camera.WorldToScreenPoint(Playfield::ColliderCentre(*object));
        // A point at or behind the camera has no meaningful screen position, so the object gets no
        // target at all.
        if (centre.z <= 0.f) continue;
        Target target;
        target.object = object;
        target.minimum = minimum;
        target.centre = {centre.x, centre.y};
        // Starting from the centre point keeps the box valid even when every corner is skipped
        // below.
        target.collider = {target.centre, target.centre};
        for (const glm::vec3& corner : Playfield::ColliderCorners(*object)) {
            const glm::vec3 at = camera.WorldToScreenPoint(corner);
            if (at.z <= 0.f) continue;
            target.collider.min = glm::min(target.collider.min, glm::vec2(at.x, at.y));
            target.collider.max = glm::max(target.collider.max, glm::vec2(at.x, at.y));
        }
        // Each axis grows on its own: a 20 by 100 box with a minimum of 64 gets halves of 32 and
        // 50, so an area of 64 by 100.
        const glm::vec2 half = glm::max(target.collider.Size() * 0.5f, glm::vec2(minimum * 0.5f));
        const glm::vec2 middle = (target.collider.min + target.collider.max) * 0.5f;
        target.area = {middle - half, middle + half};
        targets.push_back(std::move(target));
    }
    // A rope belongs to its movable anchors; held by two, each takes the half at its end.
    for (runtime::Rope* rope : runtime::FindObjectsOfType<runtime::Rope>()) {
        const std::vector<glm::vec3>& particles = rope->GetParticlePositions();
        const bool startMoves = Movable(rope->GetStart());
        const bool endMoves = Movable(rope->GetEnd());
        for (size_t i = 0; i < particles.size(); ++i) {
            // Of 5 particles, indexes 0 to 2 count as near the start and 3 and 4 as near the end.
            const bool nearStart = 2 * i < particles.size();
            // With only one movable end the whole rope goes to it; with none the particle has no
            // owner.
            runtime::GameObject* owner =
                startMoves && (nearStart || !endMoves) ? rope->GetStart() : endMoves ? rope->GetEnd() : nullptr;
            auto target = std::find_if(targets.begin(), targets.end(), [&](const Target& t) { return t.object == owner; });
            // An owner that is inactive or behind the camera has no target, so its rope points are
            // dropped too.
            if (owner == nullptr || target == targets.end()) continue;
            const glm::vec3 at = camera.WorldToScreenPoint(particles[i]);
            if (at.z > 0.f) target->rope.emplace_back(at.x, at.y);
        }
    }
    return targets;
}

runtime::GameObject* TapTargets::Pick(const std::vector<Target>& targets, glm::vec2 point) {
    runtime::GameObject* picked = nullptr;
    float best = std::numeric_limits<float>::infinity();
    for (const Target& target : targets) {
        if (!target.Holds(point)) continue;
        const float distance = target.Distance(point);
        // The strict comparison keeps the earlier target when two are equally near.
        if (distance < best) {
            best = distance;
            picked = target.object;
        }
    }
    return picked;
}
