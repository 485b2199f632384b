/*
 * Shows or hides a tagged virtual camera by toggling the active state of its game object. The
 * switches and target setters first fetch the camera through the stored reference and do nothing
 * when it yields null, so a view can outlive its camera.
 */
#include "engine/camera/CameraView.h"

#include "engine/exceptions/NullReferenceException.h"
#include "runtime/assets/FieldVisitor.h"
#include "runtime/camera/VirtualCamera.h"
#include "runtime/scene/GameObject.h"

namespace Engine {

CameraView::CameraView(std::string tag, runtime::VirtualCamera* virtualCamera) {
    if (!runtime::IsAlive(virtualCamera))
        throw Exceptions::NullReferenceException("The virtual camera parameter equals null!");
    m_Tag = std::move(tag);
    m_VirtualCamera = runtime::Ref<runtime::VirtualCamera>::FromRaw(virtualCamera);
    // A view built in code starts hidden; one filled through VisitFields keeps whatever active
    // state its camera's object has.
    Off();
}

void CameraView::VisitFields(runtime::FieldVisitor& v) {
    v.Visit("m_Tag", m_Tag);
    v.Visit("m_VirtualCamera", m_VirtualCamera);
}

runtime::VirtualCamera* CameraView::virtualCamera() const { return m_VirtualCamera.Get(); }

bool CameraView::isEnable() const { return m_VirtualCamera.Get() != nullptr; }

void CameraView::On() {
    if (auto* camera = m_VirtualCamera.Get()) camera->GetGameObject().SetActive(true);
}

void CameraView::Off() {
    if (auto* camera = m_VirtualCamera.Get()) camera->GetGameObject().SetActive(false);
}

void CameraView::SetFollow(runtime::Transform* follow) {
    if (auto* camera = m_VirtualCamera.Get()) camera->SetFollow(follow);
}

void CameraView::SetLookAt(runtime::Transform* lookAt) {
    if (auto* camera = m_VirtualCamera.Get()) camera->SetLookAt(lookAt);
}

}  // namespace Engine
