#pragma once

#include <glm/vec3.hpp>
#include <vector>

namespace runtime {

// How a path joins its way-points.
enum class PathType {
    // Straight segments between consecutive points.
    Linear,
    // A smooth curve through every point.
    CatmullRom,
    // Cubic Bézier segments; after the start the points come in threes (control, control, end).
    CubicBezier,
};

// A path through control points, sampled by arc length so that a point can be found by the
// distance travelled along it.
class PathCurve {
public:
    PathCurve() = default;
    // Builds the path through points (the first is the start); curves use resolution samples per
    // segment; a closed path returns to its first point.
    PathCurve(std::vector<glm::vec3> points, PathType type, bool closed, int resolution);

    // Total length along the path.
    float Length() const { return m_Cumulative.empty() ? 0.f : m_Cumulative.back(); }
    // The point at a distance from the start, clamped to the path.
    glm::vec3 PointAtDistance(float distance) const;
    // The point at a fraction of the length, clamped to [0, 1].
    glm::vec3 PointAt(float fraction) const;
    // The sampled polyline the motion follows.
    const std::vector<glm::vec3>& Samples() const { return m_Samples; }
    // True when the path has no point at all.
    bool IsEmpty() const { return m_Samples.empty(); }

private:
    void AddSample(const glm::vec3& point);

    std::vector<glm::vec3> m_Samples;
    std::vector<float> m_Cumulative;
};

}  // namespace runtime
