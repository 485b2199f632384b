#pragma once

#include <string>

#include "runtime/assets/Serializable.h"
#include "runtime/scene/Object.h"

namespace runtime {
class Transform;
class VirtualCamera;
}  // namespace runtime

namespace Engine {

// A named view of the scene: a tag and the virtual camera that shows it.
class CameraView : public runtime::Serializable {
public:
    // An empty view, filled from a scene file.
    CameraView() = default;
    // Throws a null-reference exception when the camera is missing; switches the view off.
    CameraView(std::string tag, runtime::VirtualCamera* virtualCamera);
    void VisitFields(runtime::FieldVisitor& v) override;

    // The key by which the view is found.
    const std::string& tag() const { return m_Tag; }
    // The view's camera, or null when missing or destroyed.
    runtime::VirtualCamera* virtualCamera() const;
    // True while the camera is set and its object still exists.
    bool isEnable() const;

    // Activates the camera's object.
    void On();
    // Deactivates the camera's object.
    void Off();
    // Sets the camera's follow target.
    void SetFollow(runtime::Transform* follow);
    // Sets the camera's look-at target.
    void SetLookAt(runtime::Transform* lookAt);

private:
    std::string m_Tag;
    runtime::Ref<runtime::VirtualCamera> m_VirtualCamera;
};

}  // namespace Engine
