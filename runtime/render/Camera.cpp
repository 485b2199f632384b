/*
 * Derives view and projection matrices from the object's transform and the lens fields, and uses
 * them to map between screen pixels and world space. The matrices are rebuilt on each call, so
 * they follow the current transform and screen size. Screen points have y running down from the
 * top, which is why both conversions flip it.
 */
#include "runtime/render/Camera.h"

#include <glm/geometric.hpp>
#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/quaternion.hpp>

#include "runtime/app/Application.h"
#include "runtime/app/Engine.h"
#include "runtime/assets/FieldVisitor.h"
#include "runtime/scene/GameObject.h"

namespace runtime {

void Camera::VisitFields(FieldVisitor& v) {
    Component::VisitFields(v);
    v.Visit("fieldOfView", _fieldOfView);
    v.Visit("nearClipPlane", _nearClipPlane);
    v.Visit("farClipPlane", _farClipPlane);
    v.Visit("backgroundColor", _backgroundColor);
}

// An active camera tagged MainCamera wins wherever it comes in the search; otherwise the first
// active one is used, or null if there is none.
Camera* Camera::Main() {
    Camera* first = nullptr;
    for (Camera* camera : FindObjectsOfType<Camera>()) {
        if (!camera->IsActiveAndEnabled()) continue;
        if (camera->GetGameObject().CompareTag("MainCamera")) return camera;
        if (!first) first = camera;
    }
    return first;
}

glm::mat4 Camera::ViewMatrix() const {
    const Transform& t = GetTransform();
    glm::mat4 world = glm::translate(glm::mat4(1.f), t.GetPosition()) * glm::mat4_cast(t.GetRotation());
    // The object looks along +Z; view space looks along -Z. Mirroring Z keeps +X on the right.
    return glm::scale(glm::mat4(1.f), glm::vec3(1.f, 1.f, -1.f)) * glm::inverse(world);
}

glm::mat4 Camera::ProjectionMatrix() const {
    float aspect = Screen::Height() > 0 ? float(Screen::Width()) / float(Screen::Height()) : 1.f;
    return glm::perspective(glm::radians(_fieldOfView), aspect, _nearClipPlane, _farClipPlane);
}

// The ray starts on the near plane, not at the camera, and screenPoint.z is ignored. On a 1080 x
// 1920 screen, pixel (540, 480) becomes (0, 0.5) in normalised coordinates.
Ray Camera::ScreenPointToRay(const glm::vec3& screenPoint) const {
    float w = float(Screen::Width()), h = float(Screen::Height());
    glm::vec2 ndc(2.f * screenPoint.x / w - 1.f, 1.f - 2.f * screenPoint.y / h);
    glm::mat4 inverse = glm::inverse(ProjectionMatrix() * ViewMatrix());
    glm::vec4 nearPoint = inverse * glm::vec4(ndc, -1.f, 1.f);
    glm::vec4 farPoint = inverse * glm::vec4(ndc, 1.f, 1.f);
    glm::vec3 a = glm::vec3(nearPoint) / nearPoint.w;
    glm::vec3 b = glm::vec3(farPoint) / farPoint.w;
    return Ray{a, glm::normalize(b - a)};
}

glm::vec3 Camera::WorldToScreenPoint(const glm::vec3& world) const {
    glm::vec4 view = ViewMatrix() * glm::vec4(world, 1.f);
    glm::vec4 clip = ProjectionMatrix() * view;
    float w = clip.w != 0.f ? clip.w : 1e-6f;
    glm::vec2 ndc(clip.x / w, clip.y / w);
    // The z returned is the distance along the view direction. It is negative behind the camera,
    // where x and y come out mirrored, so callers need to test it first.
    return {(ndc.x + 1.f) * 0.5f * Screen::Width(), (1.f - ndc.y) * 0.5f * Screen::Height(), -view.z};
}

}  // namespace runtime
