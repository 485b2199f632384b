/*
 * Feeds the views set on this component into the shared IVirtualCamerasManager and asks it for
 * views by tag. Inject publishes the camera and the controller, Initialize fetches the manager,
 * and OnWin relies on the pointer Initialize stored.
 */
#include "engine/camera/CamerasController.h"

#include "engine/camera/IVirtualCamerasManager.h"
#include "engine/di/DIContainer.h"
#include "engine/exceptions/NullReferenceException.h"
#include "runtime/assets/FieldVisitor.h"
#include "runtime/render/Camera.h"

namespace Engine {

void CamerasController::VisitFields(runtime::FieldVisitor& v) {
    Component::VisitFields(v);
    v.Visit("m_InitCamera", m_InitCamera);
    v.Visit("m_DefaultSwitch", m_DefaultSwitch);
    v.Visit("m_Views", m_Views);
}

void CamerasController::SetInitCamera(runtime::Camera* camera) {
    m_InitCamera = runtime::Ref<runtime::Camera>::FromRaw(camera);
}

void CamerasController::Inject() {
    DI::DIContainer::Register<runtime::Camera>(m_InitCamera.Lock());
    DI::DIContainer::RegisterAsSingle<CamerasController>(SharedAs<CamerasController>());
}

void CamerasController::Initialize() {
    m_VirtualCamerasManager = DI::DIContainer::AsSingle<IVirtualCamerasManager>();
    if (!m_VirtualCamerasManager) throw Exceptions::NullReferenceException();
    std::vector<std::shared_ptr<CameraView>> views;
    // Each view is copied to the heap, so the manager's views are separate objects from m_Views,
    // though both refer to the same camera.
    for (const CameraView& view : m_Views) views.push_back(std::make_shared<CameraView>(view));
    m_VirtualCamerasManager->AddCameraView(views);
    // Runs after the views are added, because the tag is searched among them.
    m_VirtualCamerasManager->SwitchTo(m_DefaultSwitch);
}

void CamerasController::OnWin() {
    if (!m_VirtualCamerasManager) throw Exceptions::NullReferenceException();
    m_VirtualCamerasManager->SwitchTo("Win");
}

}  // namespace Engine
