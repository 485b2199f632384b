#pragma once

#include "runtime/components/Component.h"
#include "runtime/scene/Object.h"

namespace runtime {
class GraphicRaycaster;
}

namespace Engine {

// The scene's input component: configures the input queries and the pump when it wakes and runs
// the pump every frame, before ordinary components.
class InputSystem : public runtime::Component {
public:
    void VisitFields(runtime::FieldVisitor& v) override;
    int ExecutionOrder() const override { return runtime::Priority::InputPump; }
    // Throws a null-reference exception when no UI raycaster is set.
    void Awake() override;
    void Update() override;

    // Sets the editor values (scenes built in code).
    void Configure(runtime::GraphicRaycaster* raycaster, bool initEnableInput, bool passThroughUI, float smoothDrag);

private:
    runtime::Ref<runtime::GraphicRaycaster> _mainUIRaycaster;
    bool _initEnableInput = false;
    bool _passThroughUI = true;
    float _smoothDrag = 0.f;
};

}  // namespace Engine
