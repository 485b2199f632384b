/*
 * Finds what lies under a screen point, either in the user interface or among the scene's
 * colliders. The overloads without a position read the mouse and forward to those with one, so
 * both give the same answer for the same point.
 */
#include "engine/input/RaycastHits.h"

#include "engine/exceptions/ArgumentNullException.h"
#include "runtime/input/Input.h"
#include "runtime/physics/Physics.h"
#include "runtime/render/Camera.h"

namespace Engine {

std::vector<runtime::RaycastResult> RaycastHits::GetRaycastResults(runtime::GraphicRaycaster* uiRaycaster) {
    glm::vec2 p = runtime::Input::MousePosition();
    return GetRaycastResults(uiRaycaster, {p.x, p.y, 0.f});
}

std::vector<runtime::RaycastResult> RaycastHits::GetRaycastResults(runtime::GraphicRaycaster* uiRaycaster,
                                                                   glm::vec3 position) {
    // Also covers the overload above, which passes its pointer on unchecked. No hits gives an
    // empty list, not an exception.
    if (!uiRaycaster) throw Exceptions::ArgumentNullException();
    std::vector<runtime::RaycastResult> results;
    uiRaycaster->Raycast({position.x, position.y}, results);
    return results;
}

runtime::GameObject* RaycastHits::GetColliderHitedRaycast(runtime::Camera& camera, int layerMask) {
    glm::vec2 p = runtime::Input::MousePosition();
    return GetColliderHitedRaycast(camera, {p.x, p.y, 0.f}, layerMask);
}

runtime::GameObject* RaycastHits::GetColliderHitedRaycast(runtime::Camera& camera, glm::vec3 position, int layerMask) {
    runtime::RaycastHit hit;
    // Colliders farther than MaxDistance, or on layers outside the mask, count as no hit and give
    // null.
    if (!runtime::Physics::Raycast(camera.ScreenPointToRay(position), hit, MaxDistance, layerMask)) return nullptr;
    return hit.GetGameObject();
}

}  // namespace Engine
