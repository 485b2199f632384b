/*
 * Flattens way-points into a polyline and finds points on it by distance travelled. The
 * constructor picks the segment formula and feeds every point through AddSample, which keeps two
 * parallel arrays: the samples and the length accumulated up to each. PointAt scales a fraction to
 * a distance and PointAtDistance interpolates between the two surrounding samples, so equal
 * fractions cover equal lengths however unevenly the way-points are spaced.
 */
#include "runtime/tween/PathCurve.h"

#include <algorithm>
#include <glm/geometric.hpp>

namespace runtime {

namespace {

// Runs from p1 at t = 0 to p2 at t = 1. The outer points only set the slopes, (p2 - p0) / 2 and
// (p3 - p1) / 2, so adjoining segments share a direction where they meet.
glm::vec3 CatmullRom(const glm::vec3& p0, const glm::vec3& p1, const glm::vec3& p2, const glm::vec3& p3, float t) {
    float t2 = t * t;
    float t3 = t2 * t;
    return 0.5f * ((2.f * p1) + (-p0 + p2) * t + (2.f * p0 - 5.f * p1 + 4.f * p2 - p3) * t2 +
                   (-p0 + 3.f * p1 - 3.f * p2 + p3) * t3);
}

glm::vec3 Bezier(const glm::vec3& a, const glm::vec3& c1, const glm::vec3& c2, const glm::vec3& b, float t) {
    float u = 1.f - t;
    return u * u * u * a + 3.f * u * u * t * c1 + 3.f * u * t * t * c2 + t * t * t * b;
}

}  // namespace

PathCurve::PathCurve(std::vector<glm::vec3> points, PathType type, bool closed, int resolution) {
    if (points.empty()) return;
    resolution = std::max(1, resolution);
    if (closed && points.size() > 1 && glm::distance(points.front(), points.back()) > 1e-6f) {
        // Bézier points are left alone because one more would upset their grouping in threes.
        if (type != PathType::CubicBezier) points.push_back(points.front());
    }
    const size_t count = points.size();
    AddSample(points[0]);

    // One start plus whole triples is required: 4 or 7 points qualify, 5 do not.
    bool bezierTriples = type == PathType::CubicBezier && count > 1 && (count - 1) % 3 == 0;
    if (type == PathType::CubicBezier && !bezierTriples) type = PathType::CatmullRom;  // no control points given

    if (type == PathType::Linear) {
        for (size_t i = 1; i < count; ++i) AddSample(points[i]);
    } else if (type == PathType::CatmullRom) {
        bool loop = closed && count > 2 && glm::distance(points.front(), points.back()) <= 1e-6f;
        auto at = [&](long i) -> const glm::vec3& {
            long n = static_cast<long>(count);
            if (loop) {
                // The last point repeats the first; wrap over the distinct ones.
                long distinct = n - 1;
                // The second modulo handles negative indices: with points A, B, C, A, index -1
                // gives C, so the curve passes smoothly through the seam. An open path repeats its
                // end points instead.
                return points[static_cast<size_t>(((i % distinct) + distinct) % distinct)];
            }
            return points[static_cast<size_t>(std::clamp(i, 0L, n - 1))];
        };
        for (long i = 0; i + 1 < static_cast<long>(count); ++i)
            for (int s = 1; s <= resolution; ++s)
                AddSample(CatmullRom(at(i - 1), at(i), at(i + 1), at(i + 2),
                                     static_cast<float>(s) / static_cast<float>(resolution)));
    } else {
        for (size_t i = 0; i + 3 < count; i += 3)
            for (int s = 1; s <= resolution; ++s)
                AddSample(Bezier(points[i], points[i + 1], points[i + 2], points[i + 3],
                                 static_cast<float>(s) / static_cast<float>(resolution)));
        if (closed && glm::distance(m_Samples.back(), m_Samples.front()) > 1e-6f) AddSample(points.front());
    }
}

void PathCurve::AddSample(const glm::vec3& point) {
    if (m_Samples.empty()) {
        m_Samples.push_back(point);
        m_Cumulative.push_back(0.f);
        return;
    }
    float step = glm::distance(m_Samples.back(), point);
    // Coinciding points are dropped, so repeated way-points add no zero-length spans.
    if (step <= 1e-7f) return;
    m_Samples.push_back(point);
    m_Cumulative.push_back(m_Cumulative.back() + step);
}

glm::vec3 PathCurve::PointAtDistance(float distance) const {
    if (m_Samples.empty()) return glm::vec3(0.f);
    if (distance <= 0.f || m_Samples.size() == 1) return m_Samples.front();
    if (distance >= Length()) return m_Samples.back();
    // Finds the first sample beyond the distance; the checks above keep i between 1 and the last
    // index. With lengths 0, 2, 5 and distance 3, i is 2 and t is 1/3.
    auto it = std::upper_bound(m_Cumulative.begin(), m_Cumulative.end(), distance);
    size_t i = static_cast<size_t>(it - m_Cumulative.begin());
    float from = m_Cumulative[i - 1];
    float span = m_Cumulative[i] - from;
    float t = span > 0.f ? (distance - from) / span : 0.f;
    return m_Samples[i - 1] + (m_Samples[i] - m_Samples[i - 1]) * t;
}

glm::vec3 PathCurve::PointAt(float fraction) const {
    return PointAtDistance(std::clamp(fraction, 0.f, 1.f) * Length());
}

}  // namespace runtime
