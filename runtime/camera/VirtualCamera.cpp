/*
 * Moves its own object towards the follow target, turns it towards the look-at target and reports
 * the resulting state. The object's transform is itself the damping state, as each update starts
 * from where the last one left it. OnEnable and Snap raise a flag that makes the next update skip
 * damping.
 */
#include "runtime/camera/VirtualCamera.h"

#include <cmath>
#include <glm/geometric.hpp>

#include "runtime/assets/FieldVisitor.h"
#include "runtime/scene/GameObject.h"

namespace runtime {

namespace {
uint64_t s_NextStamp = 1;
}

void VirtualCamera::VisitFields(FieldVisitor& v) {
    Component::VisitFields(v);
    v.Visit("follow", _follow);
    v.Visit("lookAt", _lookAt);
    v.Visit("followOffset", _followOffset);
    v.Visit("lookAtOffset", _lookAtOffset);
    v.Visit("offsetInTargetSpace", _offsetInTargetSpace);
    v.Visit("damping", _damping);
    v.Visit("fieldOfView", _fieldOfView);
}

void VirtualCamera::OnEnable() {
    // The counter is shared by all virtual cameras and starts at 1, so a stamp of 0 means not yet
    // enabled.
    m_Stamp = s_NextStamp++;
    m_NeedsSnap = true;
}

void VirtualCamera::SetFollow(Transform* follow) {
    if (follow)
        _follow = Ref<GameObject>::FromRaw(&follow->GetGameObject());
    else
        _follow.Reset();
}

void VirtualCamera::SetLookAt(Transform* lookAt) {
    if (lookAt)
        _lookAt = Ref<GameObject>::FromRaw(&lookAt->GetGameObject());
    else
        _lookAt.Reset();
}

Transform* VirtualCamera::GetFollow() const { return _follow ? &_follow->GetTransform() : nullptr; }
Transform* VirtualCamera::GetLookAt() const { return _lookAt ? &_lookAt->GetTransform() : nullptr; }

void VirtualCamera::Snap() {
    m_NeedsSnap = true;
    UpdateState(0.f);
}

CameraState VirtualCamera::UpdateState(float deltaTime) {
    Transform& own = GetTransform();
    // After damping seconds about 2% (e^-4) of the gap to a still target is left, at any frame
    // rate. With damping 1 and a 0.1 s step, t is about 0.33.
    float t = (m_NeedsSnap || _damping <= 0.f) ? 1.f : 1.f - std::exp(-4.f * deltaTime / _damping);
    if (GameObject* follow = _follow.Get()) {
        glm::vec3 offset = _followOffset;
        if (_offsetInTargetSpace) {
            glm::vec3 heading = follow->GetTransform().Forward();
            heading.y = 0.f;
            // A target facing straight up or down has no heading; the offset then stays in world
            // axes.
            if (glm::length(heading) > 1e-5f) offset = LookRotation(glm::normalize(heading)) * offset;
        }
        glm::vec3 target = follow->GetTransform().GetPosition() + offset;
        own.SetPosition(glm::mix(own.GetPosition(), target, t));
    }
    if (GameObject* lookAt = _lookAt.Get()) {
        // Uses the position just set by the follow step, so the two steps must keep this order.
        glm::vec3 dir = lookAt->GetTransform().GetPosition() + _lookAtOffset - own.GetPosition();
        // When the camera stands on the point there is no direction to turn to, and the rotation
        // is kept.
        if (glm::length(dir) > 1e-5f) own.SetRotation(glm::slerp(own.GetRotation(), LookRotation(dir), t));
    }
    m_NeedsSnap = false;
    return CameraState{own.GetPosition(), own.GetRotation(), _fieldOfView};
}

}  // namespace runtime
