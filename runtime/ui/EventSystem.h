#pragma once

#include <functional>
#include <glm/vec2.hpp>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "runtime/app/Subsystem.h"
#include "runtime/physics/Physics.h"
#include "runtime/physics/Ray.h"
#include "runtime/scene/Object.h"
#include "runtime/ui/GraphicRaycaster.h"

namespace runtime {

class Button;
class DrawList2D;
class Engine;
class GameObject;

// Routes the primary pointer: a press on the user interface goes to its button (a release on the
// same button clicks it); any other press is a tap on the collider under the pointer, delivered to
// the tap callbacks of that object's components. Also lays out and draws the canvases.
class EventSystem : public Subsystem {
public:
    // Finds the scene object hit by a ray from the main camera, or null.
    using WorldRaycast = std::function<GameObject*(const Ray&)>;

    // World taps use the physics ray cast against the tap layers (the default raycast layers).
    EventSystem();
    // The current engine's event system, or null.
    static EventSystem* Current();
    // Adds an event system to an engine (once) and returns it.
    static EventSystem& Install(Engine& engine);

    void DispatchPointer() override;
    void Render() override;
    // A freshly loaded scene holds off presses on its interface for SceneLoadHoldOff seconds.
    void SceneLoaded(Scene& scene) override;

    // Real seconds after a scene load during which presses on the interface are dropped: the
    // second tap of a double tap on a button that loads a scene lands on the new scene's button
    // under the same finger (NEXT LEVEL, then START).
    static constexpr float kSceneLoadHoldOff = 0.35f;
    // Drops presses on the interface that begin within the next seconds of real time (a panel
    // moving in or out); a later call never shortens a hold-off already running. Presses off the
    // interface still reach the scene.
    void HoldOffUiPresses(float seconds);
    // True while presses on the interface are dropped.
    bool UiPressesHeldOff() const;

    // Every raycaster's hits under a screen pixel, the top-most canvas first.
    std::vector<RaycastResult> RaycastAll(glm::vec2 screenPoint);
    // True when a raycast-target graphic is under the screen pixel.
    bool IsPointerOverUi(glm::vec2 screenPoint);
    // True when the current press started on the user interface.
    bool PressWentToUi() const { return m_PressOnUi; }
    // Replaces how world taps find their object.
    void SetWorldRaycast(WorldRaycast raycast) { m_WorldRaycast = std::move(raycast); }
    // The layers the default world ray sees: colliders on other layers let taps through to what
    // lies behind them. Back to the default raycast layers when the scene unloads.
    void SetWorldTapLayers(int layerMask) { m_TapLayers = layerMask; }
    int WorldTapLayers() const { return m_TapLayers; }
    void SceneUnloading(Scene& scene) override;
    // Lays out every canvas now.
    void RefreshLayouts();
    // The interface quads of every canvas, in drawing order (draw scales and group alphas
    // applied), then those of the parts fading out.
    void BuildDrawList(DrawList2D& list);
    // Keeps drawing what an object of the interface shows now, over everything else, fading it out
    // and scaling it towards endScale about its pivot over seconds of real time: a panel switched
    // off right after this call leaves smoothly. Nothing is kept without a renderer.
    void FadeOut(const GameObject& object, float seconds, float endScale);
    // Parts still fading out.
    size_t FadingOut() const { return m_Fades.size(); }
    // The screen centre of the first active button of an object of that name, or nothing.
    std::optional<glm::vec2> ButtonScreenPoint(const std::string& name);
    // A screen point where the main camera sees the collider of the first active object of that
    // name (its centre unless another collider hides it there), or nothing when the object has no
    // enabled collider or is off screen.
    std::optional<glm::vec2> ColliderScreenPoint(const std::string& name);
    // Taps delivered to scene objects so far.
    int WorldTaps() const { return m_WorldTaps; }

private:
    // What is left on screen of a part of the interface switched off.
    struct Fade {
        std::shared_ptr<DrawList2D> quads;
        glm::vec2 pivot{0.f};
        double start = 0.0;
        float seconds = 0.f;
        float endScale = 1.f;
    };

    void Press(glm::vec2 position);
    void Release(glm::vec2 position);
    void AppendFades(DrawList2D& list);

    Ref<Button> m_Pressed;
    bool m_PressOnUi = false;
    WorldRaycast m_WorldRaycast;
    int m_WorldTaps = 0;
    double m_HoldOffUntil = -1.0;
    int m_TapLayers = Physics::DefaultRaycastLayers;
    std::vector<Fade> m_Fades;
};

}  // namespace runtime
