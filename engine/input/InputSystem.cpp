/*
 * Connects the scene to the static input classes: Awake passes the component's settings to
 * ControllerInputs and InputEvents, and Update drives the pump.
 */
#include "engine/input/InputSystem.h"

#include "engine/exceptions/NullReferenceException.h"
#include "engine/input/ControllerInputs.h"
#include "engine/input/InputEvents.h"
#include "runtime/assets/FieldVisitor.h"
#include "runtime/ui/GraphicRaycaster.h"

namespace Engine {

void InputSystem::VisitFields(runtime::FieldVisitor& v) {
    Component::VisitFields(v);
    v.Visit("_mainUIRaycaster", _mainUIRaycaster);
    v.Visit("_initEnableInput", _initEnableInput);
    v.Visit("_passThroughUI", _passThroughUI);
    v.Visit("_smoothDrag", _smoothDrag);
}

// Only stores the values; they reach the input classes when Awake runs, so call this before it.
void InputSystem::Configure(runtime::GraphicRaycaster* raycaster, bool initEnableInput, bool passThroughUI,
                            float smoothDrag) {
    _mainUIRaycaster = runtime::Ref<runtime::GraphicRaycaster>::FromRaw(raycaster);
    _initEnableInput = initEnableInput;
    _passThroughUI = passThroughUI;
    _smoothDrag = smoothDrag;
}

void InputSystem::Awake() {
    runtime::GraphicRaycaster* raycaster = _mainUIRaycaster.Get();
    // Checked before either Initialize, so a failure leaves the shared input state untouched. Past
    // this point both classes hold the same raycaster.
    if (!raycaster) throw Exceptions::NullReferenceException("The UI raycaster has a null reference!");
    ControllerInputs::Initialize(raycaster, _initEnableInput);
    InputEvents::Initialize(raycaster, _passThroughUI, _smoothDrag);
}

void InputSystem::Update() { InputEvents::Update(); }

}  // namespace Engine
