#pragma once

#include "engine/input/MouseStatue.h"
#include "runtime/scene/Object.h"

namespace runtime {
class GraphicRaycaster;
}

namespace Engine {

// The framework's pointer input queries and the global input switch they obey. Every query
// answers nothing while the switch is off; some can also refuse a press on the user interface.
class ControllerInputs {
public:
    // The global input switch: pointer input counts only while it is on. Not saved.
    static bool s_EnableInputs;
    // The default UI raycaster, used when a query is given none.
    static runtime::Ref<runtime::GraphicRaycaster> s_UIRaycaster;

    // Stores the default UI raycaster and sets the switch.
    static void Initialize(runtime::GraphicRaycaster* defaultUIRaycaster, bool enableInputs);
    // Down, Up or Idle for a pressed, released or held button while the switch is on; else Non.
    static MouseStatue GetMouseState();
    // Switch on and the button pressed, held or released.
    static bool OnMouse();
    // Switch on and the button in the given state (Non: false).
    static bool OnMouse(MouseStatue mouseType);
    // As OnMouse(), refusing pointers over the user interface unless passThroughUI.
    static bool OnMouse(bool passThroughUI, runtime::GraphicRaycaster* uiRaycaster = nullptr);
    // As OnMouse(mouseType); a press (Down) over the user interface counts only with passThroughUI.
    static bool OnMouse(MouseStatue mouseType, bool passThroughUI, runtime::GraphicRaycaster* uiRaycaster = nullptr);
    // True when the user interface has an element under the pointer.
    static bool IsRaycastedUI(runtime::GraphicRaycaster* uiRaycaster = nullptr);

private:
    static runtime::GraphicRaycaster& Resolve(runtime::GraphicRaycaster* uiRaycaster);
};

}  // namespace Engine
