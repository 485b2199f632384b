/*
 * Intersects the camera ray through a screen position with a plane fixed at construction. The
 * ThrowRaycast overloads all go through Cast, which keeps the outcome in isReached and point. A
 * miss clears isReached but leaves point at the previous hit, so check the flag first.
 */
#include "engine/physic/CrossRay.h"

#include <cmath>
#include <glm/geometric.hpp>

#include "engine/exceptions/ArgumentNullException.h"
#include "runtime/input/Input.h"
#include "runtime/render/Camera.h"

namespace Engine {

CrossRay::CrossRay(runtime::Camera* camera, NormalAxis normalAxis, float offset)
    : m_Offset(offset), m_NormalAxis(normalAxis) {
    if (!camera) throw Exceptions::ArgumentNullException();
    m_Camera = runtime::Ref<runtime::Camera>::FromRaw(camera);
    if (normalAxis == NormalAxis::Vertical) {
        m_Plane.normal = glm::vec3(0.f, 0.f, 1.f);
        // Points p on the plane satisfy dot(p, normal) + distance = 0. An offset of 5 gives
        // distance 5, so the plane is z = -5.
        m_Plane.distance = -glm::dot(m_Plane.normal, glm::vec3(0.f, 0.f, -offset));
    } else if (normalAxis == NormalAxis::Horizontal) {
        m_Plane.normal = glm::vec3(0.f, 1.f, 0.f);
        m_Plane.distance = -glm::dot(m_Plane.normal, glm::vec3(0.f, offset, 0.f));
    }
}

void CrossRay::ThrowRaycast() {
    glm::vec2 p = runtime::Input::MousePosition();
    ThrowRaycast(glm::vec3(p.x, p.y, 0.f));
}

void CrossRay::ThrowRaycast(glm::vec3 castPosition) {
    glm::vec3 hit;
    Cast(castPosition, hit);
}

bool CrossRay::ThrowRaycast(glm::vec3 castPosition, glm::vec3& result) {
    glm::vec3 hit;
    bool reached = Cast(castPosition, hit);
    // Cast leaves hit unwritten on a miss, so zero is substituted here.
    result = reached ? hit : glm::vec3(0.f);
    return reached;
}

bool CrossRay::Cast(glm::vec3 castPosition, glm::vec3& hit) {
    isReached = false;
    runtime::Camera* camera = m_Camera.Get();
    if (!camera) return false;
    runtime::Ray ray = camera->ScreenPointToRay(castPosition);
    // Unit length makes enter a world distance and keeps the parallel test below independent of
    // the ray's scale.
    glm::vec3 direction = glm::normalize(ray.direction);
    float along = glm::dot(direction, m_Plane.normal);
    // Parallel rays (and an unset plane) never cross; a crossing behind the origin does not count.
    if (std::abs(along) < 1e-6f) return false;
    // With the plane y = 2 (distance -2) and a ray straight down from y = 10, along is -1 and
    // enter is -(10 - 2) / -1 = 8.
    float enter = -(glm::dot(ray.origin, m_Plane.normal) + m_Plane.distance) / along;
    if (enter < 0.f) return false;
    isReached = true;
    point = ray.origin + direction * enter;
    hit = point;
    return true;
}

std::array<std::pair<glm::vec3, glm::vec3>, 4> CrossRay::OnDrawGizmosSelected() const {
    glm::vec3 c[4];
    if (m_NormalAxis == NormalAxis::Horizontal) {
        float y = m_Offset;
        c[0] = {-20.f, y, -20.f}, c[1] = {20.f, y, -20.f}, c[2] = {20.f, y, 20.f}, c[3] = {-20.f, y, 20.f};
    } else {
        // Negated to match the vertical plane, which lies at z = -offset.
        float z = -m_Offset;
        c[0] = {-20.f, -20.f, z}, c[1] = {20.f, -20.f, z}, c[2] = {20.f, 20.f, z}, c[3] = {-20.f, 20.f, z};
    }
    return {{{c[0], c[1]}, {c[1], c[2]}, {c[2], c[3]}, {c[3], c[0]}}};
}

}  // namespace Engine
