#pragma once

#include <cstdint>
#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

#include "runtime/components/Component.h"
#include "runtime/scene/Object.h"

namespace runtime {

class GameObject;
class Transform;

// Where a camera is, where it looks and how wide.
struct CameraState {
    glm::vec3 position{0.f};
    glm::quat rotation{1.f, 0.f, 0.f, 0.f};
    float fieldOfView = 60.f;
};

// A camera placement that follows a target at an offset and looks at another, with damping. The
// most recently activated live virtual camera drives the main camera.
class VirtualCamera : public Component {
public:
    void VisitFields(FieldVisitor& v) override;
    void OnEnable() override;

    // The follow target (null for none); the camera keeps its offset from it.
    void SetFollow(Transform* follow);
    // The look-at target (null for none: the camera keeps its own rotation).
    void SetLookAt(Transform* lookAt);
    Transform* GetFollow() const;
    Transform* GetLookAt() const;
    float FieldOfView() const { return _fieldOfView; }
    void SetFieldOfView(float degrees) { _fieldOfView = degrees; }
    void SetFollowOffset(const glm::vec3& offset) { _followOffset = offset; }
    // True: the follow offset turns with the target's heading (yaw); false: it is in world axes.
    void SetOffsetInTargetSpace(bool targetSpace) { _offsetInTargetSpace = targetSpace; }
    // Seconds the camera takes to catch up with its targets (0: at once).
    void SetDamping(float seconds) { _damping = seconds; }
    // Increases with every activation; the highest live one is shown.
    uint64_t ActivationStamp() const { return m_Stamp; }

    // Moves the camera's object towards its targets and returns its state.
    CameraState UpdateState(float deltaTime);
    // Places the camera at its targets at once (on activation).
    void Snap();

private:
    Ref<GameObject> _follow;
    Ref<GameObject> _lookAt;
    glm::vec3 _followOffset{0.f, 5.f, -10.f};
    glm::vec3 _lookAtOffset{0.f};
    bool _offsetInTargetSpace = false;
    float _damping = 0.f;
    float _fieldOfView = 60.f;
    uint64_t m_Stamp = 0;
    bool m_NeedsSnap = true;
};

}  // namespace runtime
