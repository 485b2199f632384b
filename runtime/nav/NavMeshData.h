#pragma once

#include <glm/vec3.hpp>
#include <memory>
#include <vector>

#include "runtime/nav/NavMeshBuildSettings.h"

class dtNavMesh;
class dtNavMeshQuery;
class dtQueryFilter;

namespace runtime {

// A built navigation mesh with its query object.
class NavMeshData {
public:
    // Takes ownership of a Detour mesh and query.
    NavMeshData(dtNavMesh* mesh, dtNavMeshQuery* query, const NavMeshBuildSettings& settings, int polygonCount);
    ~NavMeshData();
    NavMeshData(const NavMeshData&) = delete;
    NavMeshData& operator=(const NavMeshData&) = delete;

    // The nearest mesh point within a box of half extents around a point; false when none.
    bool SamplePosition(const glm::vec3& point, const glm::vec3& halfExtents, glm::vec3& out) const;
    // The nearest mesh point within a distance (horizontal and vertical); false when none.
    bool SamplePosition(const glm::vec3& point, float maxDistance, glm::vec3& out) const;
    // The corners of the shortest path between two points; false when either end is off the mesh.
    // A target that cannot be reached gives the path to the closest reachable point.
    bool FindPath(const glm::vec3& from, const glm::vec3& to, std::vector<glm::vec3>& corners) const;

    // The settings the mesh was built with.
    const NavMeshBuildSettings& Settings() const { return m_Settings; }
    // Polygons of the mesh.
    int PolygonCount() const { return m_PolygonCount; }

    // The Detour objects, for the navigation code of this folder.
    dtNavMesh* Mesh() const { return m_Mesh; }
    dtNavMeshQuery* Query() const { return m_Query; }
    const dtQueryFilter& Filter() const { return *m_Filter; }

private:
    dtNavMesh* m_Mesh;
    dtNavMeshQuery* m_Query;
    std::unique_ptr<dtQueryFilter> m_Filter;
    NavMeshBuildSettings m_Settings;
    int m_PolygonCount;
};

}  // namespace runtime
