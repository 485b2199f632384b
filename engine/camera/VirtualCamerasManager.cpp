/*
 * Keeps an ordered list of views and one current view, which need not be in the list. Both
 * SwitchTo overloads turn the old view off, then hand the new one to SwitchOn, which stores it and
 * activates its camera. Targeting calls go to the current view or to the first one with a given
 * tag, and return false when no live camera is there.
 */
#include "engine/camera/VirtualCamerasManager.h"

#include "engine/di/DIContainer.h"

namespace Engine {

void VirtualCamerasManager::Inject() {
    // shared_from_this needs a shared_ptr that already owns the manager; otherwise it throws
    // std::bad_weak_ptr.
    DI::DIContainer::RegisterAsSingle<IVirtualCamerasManager>(shared_from_this());
}

void VirtualCamerasManager::AddCameraView(std::shared_ptr<CameraView> view) { m_CamerasViews.push_back(std::move(view)); }

void VirtualCamerasManager::AddCameraView(const std::vector<std::shared_ptr<CameraView>>& views) {
    m_CamerasViews.insert(m_CamerasViews.end(), views.begin(), views.end());
}

void VirtualCamerasManager::AddCameraViewAndSwitch(std::shared_ptr<CameraView> view) {
    AddCameraView(view);
    SwitchTo(view);
}

std::shared_ptr<CameraView> VirtualCamerasManager::FindCameraView(const std::string& tag) {
    // Adding does not filter out nulls, so they are skipped here.
    for (const auto& view : m_CamerasViews)
        if (view && view->tag().compare(tag) == 0) return view;
    return nullptr;
}

runtime::VirtualCamera* VirtualCamerasManager::GetVirtualCamera() {
    return m_CurrentView && m_CurrentView->isEnable() ? m_CurrentView->virtualCamera() : nullptr;
}

void VirtualCamerasManager::SwitchOffCurrent() {
    if (m_CurrentView && m_CurrentView->isEnable()) m_CurrentView->Off();
}

bool VirtualCamerasManager::SwitchOn(std::shared_ptr<CameraView> view) {
    // Stored before the check, so a null or cameraless view still becomes current and later
    // targeting calls without a tag return false.
    m_CurrentView = std::move(view);
    if (!m_CurrentView || !m_CurrentView->isEnable()) return false;
    m_CurrentView->On();
    return true;
}

bool VirtualCamerasManager::SwitchTo(std::shared_ptr<CameraView> view) {
    // Off comes before on, so switching to the view that is already current leaves it active.
    SwitchOffCurrent();
    return SwitchOn(std::move(view));
}

bool VirtualCamerasManager::SwitchTo(const std::string& tag) {
    // The old view goes off even when no view has the tag.
    SwitchOffCurrent();
    return SwitchOn(FindCameraView(tag));
}

bool VirtualCamerasManager::SetFollow(runtime::Transform* follow) {
    if (!m_CurrentView || !m_CurrentView->isEnable()) return false;
    m_CurrentView->SetFollow(follow);
    return true;
}

bool VirtualCamerasManager::SetLookAt(runtime::Transform* lookAt) {
    if (!m_CurrentView || !m_CurrentView->isEnable()) return false;
    m_CurrentView->SetLookAt(lookAt);
    return true;
}

bool VirtualCamerasManager::SetFollow(runtime::Transform* follow, const std::string& tag) {
    std::shared_ptr<CameraView> view = FindCameraView(tag);
    if (!view || !view->isEnable()) return false;
    view->SetFollow(follow);
    return true;
}

bool VirtualCamerasManager::SetLookAt(runtime::Transform* lookAt, const std::string& tag) {
    std::shared_ptr<CameraView> view = FindCameraView(tag);
    if (!view || !view->isEnable()) return false;
    view->SetLookAt(lookAt);
    return true;
}

}  // namespace Engine
