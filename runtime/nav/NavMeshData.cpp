/*
 * Answers point and path queries on a Detour mesh that it owns together with its query object.
 * Points are converted to float triples on the way in and back on the way out. FindPath snaps both
 * ends to the mesh, finds a corridor of polygons and pulls it straight into corners. The search
 * works in the query's own node pool, so although FindPath is const, it must not run on one object
 * from two threads at once.
 */
#include "runtime/nav/NavMeshData.h"

#include <DetourNavMesh.h>
#include <DetourNavMeshQuery.h>
#include <cmath>

#include "runtime/nav/NavConvert.h"

namespace runtime {

using navconvert::FromDetour;
using navconvert::ToDetour;

NavMeshData::NavMeshData(dtNavMesh* mesh, dtNavMeshQuery* query, const NavMeshBuildSettings& settings,
                         int polygonCount)
    : m_Mesh(mesh), m_Query(query), m_Filter(std::make_unique<dtQueryFilter>()), m_Settings(settings),
      m_PolygonCount(polygonCount) {}

NavMeshData::~NavMeshData() {
    // The query refers to the mesh, so it goes first.
    dtFreeNavMeshQuery(m_Query);
    dtFreeNavMesh(m_Mesh);
}

bool NavMeshData::SamplePosition(const glm::vec3& point, const glm::vec3& halfExtents, glm::vec3& out) const {
    float center[3];
    float extents[3];
    float nearest[3];
    ToDetour(point, center);
    ToDetour(halfExtents, extents);
    dtPolyRef ref = 0;
    // Detour reports success even when the box holds no polygon and leaves ref at 0, so both are
    // tested. On failure out is unchanged.
    if (dtStatusFailed(m_Query->findNearestPoly(center, extents, m_Filter.get(), &ref, nearest)) || ref == 0)
        return false;
    out = FromDetour(nearest);
    return true;
}

bool NavMeshData::SamplePosition(const glm::vec3& point, float maxDistance, glm::vec3& out) const {
    // Written as a negation so that NaN is rejected too.
    if (!(maxDistance > 0.f)) return false;
    glm::vec3 found;
    if (!SamplePosition(point, glm::vec3(maxDistance), found)) return false;
    // The search box reaches further at its corners than maxDistance. With a limit of 1, a hit
    // offset by 0.9 in x and z is about 1.27 away and is refused.
    glm::vec3 d = found - point;
    if (std::sqrt(d.x * d.x + d.y * d.y + d.z * d.z) > maxDistance) return false;
    out = found;
    return true;
}

bool NavMeshData::FindPath(const glm::vec3& from, const glm::vec3& to, std::vector<glm::vec3>& corners) const {
    corners.clear();
    // Half sizes: ends may lie up to 2 units sideways and 4 units up or down from the mesh.
    const float extents[3] = {2.f, 4.f, 2.f};
    float start[3];
    float end[3];
    float startOnMesh[3];
    float endOnMesh[3];
    ToDetour(from, start);
    ToDetour(to, end);
    dtPolyRef startRef = 0;
    dtPolyRef endRef = 0;
    m_Query->findNearestPoly(start, extents, m_Filter.get(), &startRef, startOnMesh);
    m_Query->findNearestPoly(end, extents, m_Filter.get(), &endRef, endOnMesh);
    if (startRef == 0 || endRef == 0) return false;

    constexpr int kMaxPolys = 512;
    dtPolyRef polys[kMaxPolys];
    int polyCount = 0;
    if (dtStatusFailed(m_Query->findPath(startRef, endRef, startOnMesh, endOnMesh, m_Filter.get(), polys, &polyCount,
                                         kMaxPolys)) ||
        polyCount == 0)
        return false;
    float target[3] = {endOnMesh[0], endOnMesh[1], endOnMesh[2]};
    // When the goal cannot be reached or lies beyond 512 polygons, the corridor stops short of
    // endRef. The path then ends at the point of its last polygon nearest the goal and the call
    // still returns true, so a caller must compare the last corner to know whether it arrives.
    if (polys[polyCount - 1] != endRef)
        m_Query->closestPointOnPoly(polys[polyCount - 1], endOnMesh, target, nullptr);

    float straight[kMaxPolys * 3];
    int straightCount = 0;
    m_Query->findStraightPath(startOnMesh, target, polys, polyCount, straight, nullptr, nullptr, &straightCount,
                              kMaxPolys);
    for (int i = 0; i < straightCount; ++i) corners.push_back(FromDetour(&straight[i * 3]));
    return !corners.empty();
}

}  // namespace runtime
