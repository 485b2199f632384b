#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/camera/CameraView.h"
#include "engine/di/IDependency.h"
#include "runtime/components/Component.h"
#include "runtime/scene/Object.h"

namespace runtime {
class Camera;
}

namespace Engine {

class IVirtualCamerasManager;

// Hands the scene's camera views to the manager at creation, shows the default view, and shows
// the "Win" view when the level is won.
class CamerasController : public runtime::Component, public DI::IDependency {
public:
    void VisitFields(runtime::FieldVisitor& v) override;
    // Offers the scene camera to the container's camera collection and registers the controller.
    void Inject() override;
    void Awake() override { Initialize(); }

    // Takes the manager from the container, adds the views and switches to the default tag.
    void Initialize();
    // Switches to the "Win" view.
    void OnWin();

    // Scene setup in code.
    void SetInitCamera(runtime::Camera* camera);
    void SetDefaultSwitch(std::string tag) { m_DefaultSwitch = std::move(tag); }
    void AddView(CameraView view) { m_Views.push_back(std::move(view)); }

private:
    runtime::Ref<runtime::Camera> m_InitCamera;
    std::string m_DefaultSwitch = "Default";
    std::vector<CameraView> m_Views;
    std::shared_ptr<IVirtualCamerasManager> m_VirtualCamerasManager;
};

}  // namespace Engine
