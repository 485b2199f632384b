#pragma once

#include <memory>

#include "runtime/components/Component.h"
#include "runtime/scene/Object.h"

namespace Engine {
class IVirtualCamerasManager;
}
namespace runtime {
class Text;
}

namespace Main::Samples {

// Writes the current camera view's tag, and whether the camera is still blending towards it.
class CameraViewLabel : public runtime::Component {
public:
    // Takes the scene's camera manager from the container.
    void Awake() override;
    // Rewrites the label from the manager and the camera brain.
    void LateUpdate() override;

    void VisitFields(runtime::FieldVisitor& v) override;

    runtime::Ref<runtime::Text> _text;

private:
    std::shared_ptr<Engine::IVirtualCamerasManager> m_Cameras;
};

}  // namespace Main::Samples
