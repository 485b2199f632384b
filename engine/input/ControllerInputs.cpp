/*
 * Answers polled questions about mouse button 0, gated by one global switch, and tests whether the
 * pointer is over the user interface. Initialize sets the shared switch and default raycaster.
 * Queries that take a raycaster pass it through Resolve, which falls back to that default, and the
 * hit test itself is done by RaycastHits.
 */
#include "engine/input/ControllerInputs.h"

#include "engine/exceptions/ArgumentNullException.h"
#include "engine/input/RaycastHits.h"
#include "runtime/input/Input.h"
#include "runtime/ui/GraphicRaycaster.h"

namespace Engine {

bool ControllerInputs::s_EnableInputs = false;
runtime::Ref<runtime::GraphicRaycaster> ControllerInputs::s_UIRaycaster;

namespace {
bool Pressed() { return runtime::Input::GetMouseButtonDown(0); }
bool Held() { return runtime::Input::GetMouseButton(0); }
bool Released() { return runtime::Input::GetMouseButtonUp(0); }
}  // namespace

void ControllerInputs::Initialize(runtime::GraphicRaycaster* defaultUIRaycaster, bool enableInputs) {
    s_UIRaycaster = runtime::Ref<runtime::GraphicRaycaster>::FromRaw(defaultUIRaycaster);
    s_EnableInputs = enableInputs;
}

// The caller's raycaster wins over the stored default. With neither available this throws, so the
// returned reference always has an object behind it.
runtime::GraphicRaycaster& ControllerInputs::Resolve(runtime::GraphicRaycaster* uiRaycaster) {
    if (uiRaycaster) return *uiRaycaster;
    if (runtime::GraphicRaycaster* stored = s_UIRaycaster.Get()) return *stored;
    throw Exceptions::ArgumentNullException();
}

// The order decides when several tests hold in one frame: a press wins over a release, and a
// release over a hold.
MouseStatue ControllerInputs::GetMouseState() {
    if (s_EnableInputs && Pressed()) return MouseStatue::Down;
    if (s_EnableInputs && Released()) return MouseStatue::Up;
    if (s_EnableInputs && Held()) return MouseStatue::Idle;
    return MouseStatue::Non;
}

bool ControllerInputs::OnMouse() { return s_EnableInputs && (Pressed() || Held() || Released()); }

bool ControllerInputs::OnMouse(MouseStatue mouseType) {
    switch (mouseType) {
        case MouseStatue::Idle: return s_EnableInputs && Held();
        case MouseStatue::Down: return s_EnableInputs && Pressed();
        case MouseStatue::Up: return s_EnableInputs && Released();
        default: return false;
    }
}

bool ControllerInputs::OnMouse(bool passThroughUI, runtime::GraphicRaycaster* uiRaycaster) {
    // Resolved before anything else, so a missing raycaster throws even when the switch is off or
    // passThroughUI is true.
    runtime::GraphicRaycaster& raycaster = Resolve(uiRaycaster);
    if (!OnMouse()) return false;
    return passThroughUI || !IsRaycastedUI(&raycaster);
}

bool ControllerInputs::OnMouse(MouseStatue mouseType, bool passThroughUI, runtime::GraphicRaycaster* uiRaycaster) {
    runtime::GraphicRaycaster& raycaster = Resolve(uiRaycaster);
    // Only a press is tested against the user interface. Holds and releases pass regardless, so a
    // gesture begun outside it can continue and end over it.
    if (mouseType == MouseStatue::Down)
        return s_EnableInputs && Pressed() && (passThroughUI || !IsRaycastedUI(&raycaster));
    return OnMouse(mouseType);
}

bool ControllerInputs::IsRaycastedUI(runtime::GraphicRaycaster* uiRaycaster) {
    runtime::GraphicRaycaster& raycaster = Resolve(uiRaycaster);
    return !RaycastHits::GetRaycastResults(&raycaster).empty();
}

}  // namespace Engine
