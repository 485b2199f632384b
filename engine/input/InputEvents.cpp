/*
 * Runs a small state machine over the polled button and notifies the listeners of the four
 * channels. Each Update takes at most one of Press, Hold and Release, which share the positions in
 * s_DragingData and the flags s_IsClickedDown and isDragging. A gesture ends either in an
 * end-drag, if a drag step was delivered, or in a click. Initialize must run first, because Update
 * starts no gesture before it.
 */
#include "engine/input/InputEvents.h"

#include <glm/geometric.hpp>

#include "engine/input/ControllerInputs.h"
#include "runtime/ui/GraphicRaycaster.h"

namespace Engine {

Event<IClick> InputEvents::Click;
Event<IBeginDrag> InputEvents::BeginDrag;
Event<IDrag> InputEvents::Drag;
Event<IEndDrag> InputEvents::EndDrag;
bool InputEvents::s_PassThroughUI = true;
float InputEvents::s_SmoothDrag = 0.f;
runtime::Ref<runtime::GraphicRaycaster> InputEvents::s_UIRaycaster;
bool InputEvents::isClicked = false;
bool InputEvents::isDragging = false;
InputInfo InputEvents::s_DragingData;
bool InputEvents::s_IsClickedDown = false;
bool InputEvents::s_IsInited = false;

void InputEvents::Initialize(runtime::GraphicRaycaster* uiRaycaster, bool passThroughUI, float smoothDrag) {
    Click.CleanNulls();
    BeginDrag.CleanNulls();
    Drag.CleanNulls();
    EndDrag.CleanNulls();
    s_UIRaycaster = runtime::Ref<runtime::GraphicRaycaster>::FromRaw(uiRaycaster);
    s_PassThroughUI = passThroughUI;
    s_SmoothDrag = smoothDrag;
    s_IsClickedDown = false;
    isClicked = false;
    isDragging = false;
    s_DragingData = InputInfo{};
    s_IsInited = true;
}

void InputEvents::Update() {
    if (s_IsInited && ControllerInputs::s_EnableInputs) {
        isClicked = false;
        // The null raycaster makes ControllerInputs use its own default. A press refused here
        // leaves s_IsClickedDown false, so the hold and release that follow are ignored.
        if (ControllerInputs::OnMouse(MouseStatue::Down, s_PassThroughUI, nullptr)) {
            s_IsClickedDown = true;
            Press();
        } else if (s_IsClickedDown && ControllerInputs::OnMouse(MouseStatue::Up)) {
            s_IsClickedDown = false;
            Release();
        } else if (s_IsClickedDown && ControllerInputs::OnMouse(MouseStatue::Idle)) {
            Hold();
        }
        return;
    }
    // Only the release test; with the switch off it cannot succeed.
    if (s_IsClickedDown && ControllerInputs::OnMouse(MouseStatue::Up)) {
        s_IsClickedDown = false;
        Release();
    }
}

// Both points start at the press position, so the first drag step is measured from there.
void InputEvents::Press() {
    glm::vec3 position = s_DragingData.currentPosition();
    s_DragingData.initPoint = position;
    s_DragingData.lastPosition = position;
    isDragging = false;
}

void InputEvents::Hold() {
    glm::vec3 current = s_DragingData.currentPosition();
    // The distance must exceed the threshold. With s_SmoothDrag 5 and a last position of (100,
    // 100), moving to (103, 104) gives exactly 5 and no step, while (106, 108) gives 10 and
    // delivers one.
    if (!(glm::length(current - s_DragingData.lastPosition) > s_SmoothDrag)) return;
    if (!isDragging) {
        InvokeBeginDrag(s_DragingData);
        isDragging = true;
    }
    InvokeDrag(s_DragingData);
    // Updated after the listeners ran, so lastDaltaDrag() inside OnDrag still measures from the
    // previous step.
    s_DragingData.lastPosition = current;
}

void InputEvents::Release() {
    if (isDragging) {
        // isDragging is still true while end-drag listeners run; it is cleared below.
        InvokeEndDrag(s_DragingData);
    } else if (!ControllerInputs::IsRaycastedUI(s_UIRaycaster.Get())) {
        isClicked = true;
        InvokeClick(s_DragingData);
    }
    isDragging = false;
}

void InputEvents::InvokeClick(InputInfo data) {
    Click.Events.Invoke([data](IClick& listener) { listener.OnClick(data); });
}

void InputEvents::InvokeBeginDrag(InputInfo data) {
    BeginDrag.Events.Invoke([data](IBeginDrag& listener) { listener.OnBeginDrag(data); });
}

void InputEvents::InvokeDrag(InputInfo data) {
    Drag.Events.Invoke([data](IDrag& listener) { listener.OnDrag(data); });
}

void InputEvents::InvokeEndDrag(InputInfo data) {
    EndDrag.Events.Invoke([data](IEndDrag& listener) { listener.OnEndDrag(data); });
}

}  // namespace Engine
