#pragma once

#include <memory>
#include <string>

#include "runtime/components/Component.h"

namespace Engine {
class IVirtualCamerasManager;
}

namespace Main::Samples {

// A button target that switches the scene's camera manager to the view of one tag.
class CameraSwitchButton : public runtime::Component {
public:
    // Takes the scene's camera manager from the container.
    void Awake() override;
    // Switches to the view tagged _tag; the camera brain blends to it.
    void Switch();

    void VisitFields(runtime::FieldVisitor& v) override;

    std::string _tag = "Default";

private:
    std::shared_ptr<Engine::IVirtualCamerasManager> m_Cameras;
};

}  // namespace Main::Samples
