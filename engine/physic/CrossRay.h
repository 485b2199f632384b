#pragma once

#include <array>
#include <glm/vec3.hpp>
#include <utility>

#include "engine/physic/NormalAxis.h"
#include "runtime/scene/Object.h"

namespace runtime {
class Camera;
}

namespace Engine {

// Turns a screen position into a world point where the camera ray through it crosses a fixed
// plane: horizontal at a height or vertical at a depth (a dragged object follows the pointer).
class CrossRay {
public:
    // A plane as a unit normal and the signed distance of the origin from it.
    struct Plane {
        glm::vec3 normal{0.f};
        float distance = 0.f;
    };

    // Throws an argument-null exception when the camera is missing.
    CrossRay(runtime::Camera* camera, NormalAxis normalAxis, float offset);

    // Casts from the current pointer position.
    void ThrowRaycast();
    // Casts from a screen position in pixels (z ignored).
    void ThrowRaycast(glm::vec3 castPosition);
    // Casts and also writes the hit point (zero on a miss); returns whether it hit.
    bool ThrowRaycast(glm::vec3 castPosition, glm::vec3& point);
    // The outline of a 40-unit square in the plane around its point on the normal axis, as four
    // line segments, for debug views (the owner draws them).
    std::array<std::pair<glm::vec3, glm::vec3>, 4> OnDrawGizmosSelected() const;

    // The last cast hit the plane.
    bool isReached = false;
    // The last hit point.
    glm::vec3 point{0.f};

    const Plane& GetPlane() const { return m_Plane; }

private:
    bool Cast(glm::vec3 castPosition, glm::vec3& hit);

    runtime::Ref<runtime::Camera> m_Camera;
    float m_Offset;
    NormalAxis m_NormalAxis;
    Plane m_Plane;
};

}  // namespace Engine
