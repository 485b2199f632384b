#pragma once

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>
#include <optional>
#include <vector>

namespace runtime {

// A part of the screen as fractions of its width and height, from the top left.
struct ViewArea {
    float left = 0.f;
    float top = 0.f;
    float right = 1.f;
    float bottom = 1.f;
};

// Places a camera of fixed rotation and field of view so that a set of world points shows inside
// a part of the screen, as large as it can: the camera moves along its view direction until the
// points touch the area's edges on one axis, and stands midway on the other. Rotation and field of
// view stay as authored, so every screen shape shows the same perspective of the scene, only
// nearer or farther.
class ViewFit {
public:
    // The camera position, or nothing without points or for an empty area. fieldOfView is
    // vertical, in degrees; aspect is width / height; nearest is the least distance in front of
    // the camera any point may have.
    static std::optional<glm::vec3> Position(const std::vector<glm::vec3>& points, const glm::quat& rotation,
                                             float fieldOfView, float aspect, const ViewArea& area,
                                             float nearest = 0.5f);
};

}  // namespace runtime
