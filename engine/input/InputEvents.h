#pragma once

#include "engine/events/Event.h"
#include "engine/input/IBeginDrag.h"
#include "engine/input/IClick.h"
#include "engine/input/IDrag.h"
#include "engine/input/IEndDrag.h"
#include "engine/input/InputInfo.h"
#include "runtime/scene/Object.h"

namespace runtime {
class GraphicRaycaster;
}

namespace Engine {

// The per-frame pump that turns the primary pointer button into click, begin-drag, drag and
// end-drag notifications for the subscribers of four channels.
class InputEvents {
public:
    // Click channel.
    static Event<IClick> Click;
    // Begin-drag channel.
    static Event<IBeginDrag> BeginDrag;
    // Drag channel.
    static Event<IDrag> Drag;
    // End-drag channel.
    static Event<IEndDrag> EndDrag;
    // When true, a press on the user interface still starts a gesture.
    static bool s_PassThroughUI;
    // Smallest pointer movement in pixels between two drag steps.
    static float s_SmoothDrag;
    // Raycaster of the click's user-interface test.
    static runtime::Ref<runtime::GraphicRaycaster> s_UIRaycaster;
    // True during the frame a click was delivered.
    static bool isClicked;
    // True from the first drag step until the release.
    static bool isDragging;
    // The gesture's positions.
    static InputInfo s_DragingData;
    // A press is in progress.
    static bool s_IsClickedDown;
    // Set by the first Initialize; never cleared.
    static bool s_IsInited;

    // Drops destroyed subscribers, stores the settings and clears any gesture in progress.
    static void Initialize(runtime::GraphicRaycaster* uiRaycaster, bool passThroughUI, float smoothDrag);
    // Runs one frame of the gesture rules.
    static void Update();
    // Delivers a click to every subscriber.
    static void InvokeClick(InputInfo data);
    // Delivers a begin-drag to every subscriber.
    static void InvokeBeginDrag(InputInfo data);
    // Delivers a drag to every subscriber.
    static void InvokeDrag(InputInfo data);
    // Delivers an end-drag to every subscriber.
    static void InvokeEndDrag(InputInfo data);

private:
    static void Press();
    static void Hold();
    static void Release();
};

}  // namespace Engine
