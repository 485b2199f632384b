#pragma once

#include <glm/vec3.hpp>
#include <vector>

#include "runtime/scene/GameObject.h"
#include "runtime/ui/GraphicRaycaster.h"

namespace runtime {
class Camera;
}

namespace Engine {

// Hit tests under a screen point (pixels, origin top left): the user interface through a
// raycaster, or the scene's colliders through a camera ray of at most 300 units.
class RaycastHits {
public:
    // Longest ray cast into the scene.
    static constexpr float MaxDistance = 300.f;
    // The engine's default ray-cast layers (all but "Ignore Raycast").
    static constexpr int DefaultRaycastLayers = ~(1 << 2);

    // The raycaster's hits at the pointer position, top-most first.
    static std::vector<runtime::RaycastResult> GetRaycastResults(runtime::GraphicRaycaster* uiRaycaster);
    // The raycaster's hits at a screen position, top-most first.
    static std::vector<runtime::RaycastResult> GetRaycastResults(runtime::GraphicRaycaster* uiRaycaster,
                                                                 glm::vec3 position);
    // The first component of type T on the hit objects at the pointer, in hit order; null if none.
    template <class T>
    static T* ObjectRaycasterCanvas(runtime::GraphicRaycaster* uiRaycaster) {
        return FirstOf<T>(GetRaycastResults(uiRaycaster));
    }
    // The same at a screen position.
    template <class T>
    static T* ObjectRaycasterCanvas(runtime::GraphicRaycaster* uiRaycaster, glm::vec3 position) {
        return FirstOf<T>(GetRaycastResults(uiRaycaster, position));
    }

    // The object of the collider under the pointer on the mask's layers, or null.
    static runtime::GameObject* GetColliderHitedRaycast(runtime::Camera& camera, int layerMask);
    // The object of the collider under a screen position on the mask's layers, or null.
    static runtime::GameObject* GetColliderHitedRaycast(runtime::Camera& camera, glm::vec3 position, int layerMask);
    // The T on the object of the collider under a screen position (default layers), or null.
    template <class T>
    static T* GetColliderHitedRaycast(runtime::Camera& camera, glm::vec3 position) {
        return GetColliderHitedRaycast<T>(camera, position, DefaultRaycastLayers);
    }
    // The T on the object of the collider under a screen position on the mask's layers, or null.
    template <class T>
    static T* GetColliderHitedRaycast(runtime::Camera& camera, glm::vec3 position, int layerMask) {
        runtime::GameObject* hit = GetColliderHitedRaycast(camera, position, layerMask);
        return hit ? hit->GetComponent<T>() : nullptr;
    }

private:
    template <class T>
    static T* FirstOf(const std::vector<runtime::RaycastResult>& results) {
        for (const runtime::RaycastResult& result : results)
            if (T* found = result.gameObject->GetComponent<T>()) return found;
        return nullptr;
    }
};

}  // namespace Engine
