/*
 * Declares the manager that the container hands out as IVirtualCamerasManager. Views are shared
 * with the callers that add them, and a change of current view passes through SwitchOffCurrent and
 * then SwitchOn.
 */
#pragma once

#include <memory>
#include <vector>

#include "engine/camera/CameraView.h"
#include "engine/camera/IVirtualCamerasManager.h"
#include "engine/di/IDependency.h"

namespace Engine {

// Keeps the scene's camera views and switches between them by activating their cameras' objects.
class VirtualCamerasManager : public IVirtualCamerasManager,
                              public DI::IDependency,
                              public std::enable_shared_from_this<VirtualCamerasManager> {
public:
    // Registers this manager as the single IVirtualCamerasManager.
    void Inject() override;

    void AddCameraView(std::shared_ptr<CameraView> view) override;
    void AddCameraView(const std::vector<std::shared_ptr<CameraView>>& views) override;
    void AddCameraViewAndSwitch(std::shared_ptr<CameraView> view) override;
    std::shared_ptr<CameraView> FindCameraView(const std::string& tag) override;
    std::shared_ptr<CameraView> GetCurrentCameraView() override { return m_CurrentView; }
    runtime::VirtualCamera* GetVirtualCamera() override;
    bool SwitchTo(std::shared_ptr<CameraView> view) override;
    bool SwitchTo(const std::string& tag) override;
    bool SetFollow(runtime::Transform* follow) override;
    bool SetLookAt(runtime::Transform* lookAt) override;
    bool SetFollow(runtime::Transform* follow, const std::string& tag) override;
    bool SetLookAt(runtime::Transform* lookAt, const std::string& tag) override;

    // Every view in the order added.
    const std::vector<std::shared_ptr<CameraView>>& Views() const { return m_CamerasViews; }

private:
    // Leaves m_CurrentView set; SwitchOn replaces it right after.
    void SwitchOffCurrent();
    // Makes the view current even when it is null or has no camera, and returns false in both
    // cases.
    bool SwitchOn(std::shared_ptr<CameraView> view);

    // May hold nulls and repeated tags; nothing in this class removes entries.
    std::vector<std::shared_ptr<CameraView>> m_CamerasViews;
    // Null until the first switch and after a switch to an unknown tag; may be a view never added
    // to the list.
    std::shared_ptr<CameraView> m_CurrentView;
};

}  // namespace Engine
