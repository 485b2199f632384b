#pragma once

#include <functional>
#include <glm/vec2.hpp>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "runtime/app/Subsystem.h"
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

    // World taps use the physics ray cast against the default layers.
    EventSystem();
    // The current engine's event system, or null.
    static EventSystem* Current();
    // Adds an event system to an engine (once) and returns it.
    static EventSystem& Install(Engine& engine);

    void DispatchPointer() override;
    void Render() override;

    // Every raycaster's hits under a screen pixel, the top-most canvas first.
    std::vector<RaycastResult> RaycastAll(glm::vec2 screenPoint);
    // True when a raycast-target graphic is under the screen pixel.
    bool IsPointerOverUi(glm::vec2 screenPoint);
    // True when the current press started on the user interface.
    bool PressWentToUi() const { return m_PressOnUi; }
    // Replaces how world taps find their object.
    void SetWorldRaycast(WorldRaycast raycast) { m_WorldRaycast = std::move(raycast); }
    // Lays out every canvas now.
    void RefreshLayouts();
    // The interface quads of every canvas, in drawing order.
    void BuildDrawList(DrawList2D& list);
    // The screen centre of the first active button of an object of that name, or nothing.
    std::optional<glm::vec2> ButtonScreenPoint(const std::string& name);
    // A screen point where the main camera sees the collider of the first active object of that
    // name (its centre unless another collider hides it there), or nothing when the object has no
    // enabled collider or is off screen.
    std::optional<glm::vec2> ColliderScreenPoint(const std::string& name);
    // Taps delivered to scene objects so far.
    int WorldTaps() const { return m_WorldTaps; }

private:
    Ref<Button> m_Pressed;
    bool m_PressOnUi = false;
    WorldRaycast m_WorldRaycast;
    int m_WorldTaps = 0;
};

}  // namespace runtime
