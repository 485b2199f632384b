/*
 * Awake hands the event system a layer mask and a picking function for world taps. At each tap the
 * function turns the ray back into a screen point and lets TapTargets choose among the level's
 * objects; a physics ray against the tap layers decides only when that yields nothing. The
 * function captures nothing and looks up camera, settings and event system afresh on every call.
 */
#include "game/gameplay/TapLayers.h"

#include "game/gameplay/TapTargets.h"
#include "runtime/app/Engine.h"
#include "runtime/assets/FieldVisitor.h"
#include "runtime/physics/RaycastHit.h"
#include "runtime/render/Camera.h"
#include "runtime/scene/GameObject.h"
#include "runtime/ui/Canvas.h"
#include "runtime/ui/EventSystem.h"

void TapLayers::Awake() {
    runtime::EventSystem* events = runtime::EventSystem::Current();
    if (events == nullptr) return;
    events->SetWorldTapLayers(_layers);
    // The picking looks up the scene's tap settings at each tap: it outlives this scene, and on
    // scenes without them (or without level objects) taps go to the collider under the finger.
    events->SetWorldRaycast([](const runtime::Ray& ray) -> runtime::GameObject* {
        runtime::Camera* camera = runtime::Camera::Main();
        TapLayers* settings = runtime::FindObjectOfType<TapLayers>();
        if (camera != nullptr && settings != nullptr) {
            // Projecting a point of the ray gives back the pixel it passes through; one unit along
            // keeps clear of the ray's origin.
            const glm::vec3 at = camera->WorldToScreenPoint(ray.GetPoint(1.f));
            if (runtime::GameObject* picked =
                    TapTargets::Pick(TapTargets::Find(*camera, settings->MinimumSize()), {at.x, at.y}))
                return picked;
        }
        runtime::EventSystem* current = runtime::EventSystem::Current();
        runtime::RaycastHit hit;
        if (!runtime::Physics::Raycast(ray, hit, runtime::Physics::Infinity,
                                       current ? current->WorldTapLayers() : runtime::Physics::DefaultRaycastLayers))
            return nullptr;
        return hit.GetGameObject();
    });
}

float TapLayers::MinimumSize() const {
    const runtime::Canvas* canvas = _canvas.Get();
    // With 64 units and a scale factor of 1.5 this gives 96 pixels; without a canvas, units count
    // as pixels.
    return _minimumSize * (canvas ? canvas->ScaleFactor() : 1.f);
}

void TapLayers::VisitFields(runtime::FieldVisitor& v) {
    Component::VisitFields(v);
    v.Visit("_layers", _layers);
    v.Visit("_canvas", _canvas);
    v.Visit("_minimumSize", _minimumSize);
}
