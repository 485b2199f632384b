/*
 * Turns objects found in the loaded scene into world-space points. Collider queries go through
 * LocalBounds, which answers in the object's own space, and TransformPoint then carries the result
 * into the world, so the object's placement counts. TapObjects fixes one list of tap targets,
 * which TapTargets and Points both build on. No result is kept between calls, so a caller that
 * needs a stable picture must store what it gets.
 */
#include "game/gameplay/Playfield.h"

#include <utility>

#include "game/gameplay/ControllBox.h"
#include "game/gameplay/EndPoint.h"
#include "game/gameplay/GlidePathService.h"
#include "game/gameplay/Player.h"
#include "game/gameplay/RopeObstacle.h"
#include "game/gameplay/main/Enemy.h"
#include "runtime/app/Engine.h"
#include "runtime/physics/BoxCollider.h"
#include "runtime/physics/CapsuleCollider.h"
#include "runtime/physics/SphereCollider.h"
#include "runtime/rope/Rope.h"
#include "runtime/scene/GameObject.h"

namespace {

// A collider's centre and half extents in its object's space; a unit cube without a collider.
void LocalBounds(const runtime::GameObject& object, glm::vec3& centre, glm::vec3& half) {
    centre = glm::vec3(0.f);
    half = glm::vec3(0.5f);
    // The first kind found wins, in the order box, sphere, capsule; further colliders on the same
    // object are not measured.
    if (auto* box = object.GetComponent<runtime::BoxCollider>()) {
        centre = box->GetCenter();
        half = box->GetSize() * 0.5f;
    } else if (auto* sphere = object.GetComponent<runtime::SphereCollider>()) {
        centre = sphere->GetCenter();
        half = glm::vec3(sphere->GetRadius());
    } else if (auto* capsule = object.GetComponent<runtime::CapsuleCollider>()) {
        centre = capsule->GetCenter();
        // The capsule is taken as standing along local y with its height measured end to end:
        // radius 0.3 and height 1.8 give half extents (0.3, 0.9, 0.3).
        half = glm::vec3(capsule->GetRadius(), capsule->GetHeight() * 0.5f, capsule->GetRadius());
    }
}

template <class T>
void AddTapTargets(std::vector<runtime::GameObject*>& out) {
    // An object carrying two of the tapped types is listed once for each. The pointers own nothing
    // and are good only while the scene keeps the objects.
    for (T* each : runtime::FindObjectsOfType<T>()) out.push_back(&each->GetGameObject());
}

glm::vec3 Up(float height) { return glm::vec3(0.f, height, 0.f); }

}  // namespace

std::vector<runtime::GameObject*> Playfield::TapObjects() {
    std::vector<runtime::GameObject*> objects;
    AddTapTargets<RopeObstacle>(objects);
    AddTapTargets<ControllBox>(objects);
    AddTapTargets<EndPoint>(objects);
    return objects;
}

glm::vec3 Playfield::ColliderCentre(const runtime::GameObject& object) {
    glm::vec3 centre, half;
    LocalBounds(object, centre, half);
    return object.GetTransform().TransformPoint(centre);
}

std::vector<glm::vec3> Playfield::ColliderCorners(const runtime::GameObject& object) {
    glm::vec3 centre, half;
    LocalBounds(object, centre, half);
    std::vector<glm::vec3> corners;
    // The low three bits of c pick the side on x, y and z: c = 5 (binary 101) is the corner at +x,
    // -y, +z.
    for (int c = 0; c < 8; ++c)
        corners.push_back(object.GetTransform().TransformPoint(
            centre + half * glm::vec3(c & 1 ? 1.f : -1.f, c & 2 ? 1.f : -1.f, c & 4 ? 1.f : -1.f)));
    return corners;
}

std::vector<PlayfieldItem> Playfield::TapTargets() {
    std::vector<PlayfieldItem> items;
    for (runtime::GameObject* object : TapObjects()) items.push_back({object->GetName(), {ColliderCentre(*object)}});
    return items;
}

std::vector<PlayfieldItem> Playfield::EnemyPlaces() {
    std::vector<PlayfieldItem> items;
    for (main::Enemy* enemy : runtime::FindObjectsOfType<main::Enemy>()) {
        PlayfieldItem item{enemy->GetGameObject().GetName(), {}};
        // Places are at the feet, so half of 1.8 lifts the point 0.9 to the middle of the body.
        for (const glm::vec3& place : enemy->StartPlaces()) item.points.push_back(place + Up(kCharacterHeight * 0.5f));
        items.push_back(std::move(item));
    }
    return items;
}

std::vector<glm::vec3> Playfield::Points() {
    std::vector<glm::vec3> points;
    // The path service exists only once Player::Awake has run; before that the runner adds no
    // points.
    if (Player* runner = runtime::FindObjectOfType<Player>(); runner && runner->pathService())
        for (const glm::vec3& point : runner->pathService()->wayPoints()) {
            points.push_back(point);
            points.push_back(point + Up(kCharacterHeight));
        }
    for (runtime::GameObject* object : TapObjects())
        for (const glm::vec3& corner : ColliderCorners(*object)) points.push_back(corner);
    // A missing end is skipped on its own, and the rope's other end still counts.
    for (runtime::Rope* rope : runtime::FindObjectsOfType<runtime::Rope>())
        for (runtime::GameObject* end : {rope->GetStart(), rope->GetEnd()})
            if (end != nullptr) points.push_back(end->GetTransform().GetPosition());
    for (main::Enemy* enemy : runtime::FindObjectsOfType<main::Enemy>())
        for (const glm::vec3& place : enemy->StartPlaces()) {
            points.push_back(place);
            points.push_back(place + Up(kCharacterHeight));
        }
    return points;
}
