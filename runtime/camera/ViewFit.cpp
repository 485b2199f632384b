#include "runtime/camera/ViewFit.h"

#include <algorithm>
#include <cmath>
#include <glm/geometric.hpp>
#include <limits>

namespace runtime {

// In the camera's axes (right u, up v, forward w) a point p shows at screen slope (p - c)·u over
// (p - c)·w horizontally. Keeping that slope between the area's left and right slopes l < r gives,
// per point, two limits on the camera's right coordinate that move with its forward coordinate;
// both can hold while cw <= (min(pu - l pw) - max(pu - r pw)) / (r - l). The same holds vertically.
// The camera takes the nearest forward coordinate both axes allow and the middle of the room left
// on the axis that does not bind.
std::optional<glm::vec3> ViewFit::Position(const std::vector<glm::vec3>& points, const glm::quat& rotation,
                                           float fieldOfView, float aspect, const ViewArea& area, float nearest) {
    if (points.empty() || !(area.right > area.left) || !(area.bottom > area.top) || !(aspect > 0.f)) return std::nullopt;
    const glm::vec3 u = rotation * glm::vec3(1.f, 0.f, 0.f);
    const glm::vec3 v = rotation * glm::vec3(0.f, 1.f, 0.f);
    const glm::vec3 w = rotation * glm::vec3(0.f, 0.f, 1.f);
    const float tanY = std::tan(glm::radians(fieldOfView) * 0.5f);
    const float tanX = tanY * aspect;
    const float l = (2.f * area.left - 1.f) * tanX;
    const float r = (2.f * area.right - 1.f) * tanX;
    const float b = (1.f - 2.f * area.bottom) * tanY;
    const float t = (1.f - 2.f * area.top) * tanY;
    constexpr float kInf = std::numeric_limits<float>::infinity();
    float minX = kInf, maxX = -kInf, minY = kInf, maxY = -kInf, minDepth = kInf;
    for (const glm::vec3& p : points) {
        float pu = glm::dot(p, u), pv = glm::dot(p, v), pw = glm::dot(p, w);
        minX = std::min(minX, pu - l * pw);
        maxX = std::max(maxX, pu - r * pw);
        minY = std::min(minY, pv - b * pw);
        maxY = std::max(maxY, pv - t * pw);
        minDepth = std::min(minDepth, pw);
    }
    float cw = std::min({(minX - maxX) / (r - l), (minY - maxY) / (t - b), minDepth - nearest});
    float cu = 0.5f * ((maxX + r * cw) + (minX + l * cw));
    float cv = 0.5f * ((maxY + t * cw) + (minY + b * cw));
    return cu * u + cv * v + cw * w;
}

}  // namespace runtime
