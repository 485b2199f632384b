#pragma once

#include <memory>
#include <string>
#include <vector>

namespace runtime {
class Transform;
class VirtualCamera;
}  // namespace runtime

namespace Engine {

class CameraView;

// The scene's camera views: adding, finding, switching and targeting them.
class IVirtualCamerasManager {
public:
    virtual ~IVirtualCamerasManager() = default;
    // Appends one view without switching.
    virtual void AddCameraView(std::shared_ptr<CameraView> view) = 0;
    // Appends views in order without switching.
    virtual void AddCameraView(const std::vector<std::shared_ptr<CameraView>>& views) = 0;
    // Appends a view and switches to it.
    virtual void AddCameraViewAndSwitch(std::shared_ptr<CameraView> view) = 0;
    // The first view with the tag, or null.
    virtual std::shared_ptr<CameraView> FindCameraView(const std::string& tag) = 0;
    // The current view (possibly one without a camera), or null.
    virtual std::shared_ptr<CameraView> GetCurrentCameraView() = 0;
    // The current view's camera when it has one, else null.
    virtual runtime::VirtualCamera* GetVirtualCamera() = 0;
    // Switches to a view; true when a camera was switched on.
    virtual bool SwitchTo(std::shared_ptr<CameraView> view) = 0;
    // Switches to the first view with the tag; true when a camera was switched on.
    virtual bool SwitchTo(const std::string& tag) = 0;
    // Sets the current view's follow target; false when it has no camera.
    virtual bool SetFollow(runtime::Transform* follow) = 0;
    // Sets the current view's look-at target; false when it has no camera.
    virtual bool SetLookAt(runtime::Transform* lookAt) = 0;
    // Sets the tagged view's follow target; false when there is none or it has no camera.
    virtual bool SetFollow(runtime::Transform* follow, const std::string& tag) = 0;
    // Sets the tagged view's look-at target; false when there is none or it has no camera.
    virtual bool SetLookAt(runtime::Transform* lookAt, const std::string& tag) = 0;
};

}  // namespace Engine
