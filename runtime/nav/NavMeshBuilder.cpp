/*
 * Turns triangles into a navigation mesh in one pass: settings become cell counts, triangles are
 * voxelised into a height field, walkable cells are shrunk by the agent radius and grouped into
 * regions, and the regions become polygons for Detour. Each stage reads the result of the one
 * before, so their order is fixed. The first failure sets error and returns null. On success the
 * Detour mesh and query pass to a NavMeshData, while the Recast intermediates are freed.
 */
#include "runtime/nav/NavMeshBuilder.h"

#include <DetourNavMesh.h>
#include <DetourNavMeshBuilder.h>
#include <DetourNavMeshQuery.h>
#include <Recast.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "runtime/nav/NavGeometry.h"
#include "runtime/nav/NavMeshData.h"

namespace runtime {

namespace {

constexpr unsigned short kWalkableFlag = 1;
// Six is also the most that Detour allows for a polygon.
constexpr int kVertsPerPoly = 6;
// Size of the query's search node pool. A path search that uses it up ends with a partial path, so
// larger values cost memory but reach further.
constexpr int kMaxQueryNodes = 4096;

// Frees the Recast intermediates however the build ends.
struct RecastScratch {
    // All pointers start null, and Recast's free functions accept null, so an early return may
    // leave later stages unallocated.
    rcHeightfield* solid = nullptr;
    rcCompactHeightfield* compact = nullptr;
    rcContourSet* contours = nullptr;
    rcPolyMesh* polys = nullptr;
    rcPolyMeshDetail* detail = nullptr;
    ~RecastScratch() {
        rcFreeHeightField(solid);
        rcFreeCompactHeightfield(compact);
        rcFreeContourSet(contours);
        rcFreePolyMesh(polys);
        rcFreePolyMeshDetail(detail);
    }
};

bool Valid(float value, float min) { return std::isfinite(value) && value >= min; }

}  // namespace

std::shared_ptr<NavMeshData> NavMeshBuilder::Build(const NavGeometry& geometry, const NavMeshBuildSettings& s,
                                                   std::string& error) {
    error.clear();
    if (!Valid(s.cellSize, 0.01f) || !Valid(s.cellHeight, 0.01f) || !Valid(s.agentRadius, 0.f) ||
        !Valid(s.agentHeight, 0.01f) || !Valid(s.stepHeight, 0.f) || !std::isfinite(s.maxSlope)) {
        error = "the build settings are out of range";
        return nullptr;
    }
    if (geometry.Empty()) {
        error = "there is no static geometry to build from";
        return nullptr;
    }

    const float* verts = geometry.Vertices().data();
    const int vertCount = static_cast<int>(geometry.Vertices().size() / 3);
    const int* tris = geometry.Triangles().data();
    const int triCount = static_cast<int>(geometry.TriangleCount());

    rcConfig cfg{};
    cfg.cs = s.cellSize;
    cfg.ch = s.cellHeight;
    cfg.walkableSlopeAngle = std::clamp(s.maxSlope, 0.f, 89.f);
    // Height and radius round up and climb rounds down, so the mesh never promises more than the
    // agent can do. With a cell height of 0.3, height 2 becomes 7 cells and step 0.4 becomes 1.
    // Recast needs a height of at least 3 cells.
    cfg.walkableHeight = std::max(3, static_cast<int>(std::ceil(s.agentHeight / cfg.ch)));
    cfg.walkableClimb = static_cast<int>(std::floor(s.stepHeight / cfg.ch));
    cfg.walkableRadius = static_cast<int>(std::ceil(s.agentRadius / cfg.cs));
    // World length to cells: at cell size 0.25, 12 units are 48 cells.
    cfg.maxEdgeLen = static_cast<int>(12.f / cfg.cs);
    // Measured in cells: at cell size 0.25 an outline may stray 0.325 units from the voxel border.
    cfg.maxSimplificationError = 1.3f;
    // Areas are divided by the area of one cell: at cell size 0.25, 2 square units are 32 cells
    // and the merge limit of 20 is 320. A negative setting counts as 0.
    cfg.minRegionArea = static_cast<int>(std::max(0.f, s.minRegionArea) / (cfg.cs * cfg.cs));
    cfg.mergeRegionArea = static_cast<int>(20.f / (cfg.cs * cfg.cs));
    cfg.maxVertsPerPoly = kVertsPerPoly;
    // Heights are sampled every six cells, and the detail surface may miss them by one cell
    // height.
    cfg.detailSampleDist = cfg.cs * 6.f;
    cfg.detailSampleMaxError = cfg.ch;
    rcCalcBounds(verts, vertCount, cfg.bmin, cfg.bmax);
    // Surface heights are rounded up to whole cells above the lowest point; lifting that point a
    // hair keeps floors that lie a whole number of cells above it from gaining a cell of height
    // through rounding error.
    cfg.bmin[1] += cfg.ch * 0.01f;
    // Room above the highest surface for the agents standing on it.
    cfg.bmax[1] += s.agentHeight;
    rcCalcGridSize(cfg.bmin, cfg.bmax, cfg.cs, &cfg.width, &cfg.height);
    // Bounds memory and build time to 16 million columns. At cell size 0.25 a level of 1000 by
    // 1000 units gives 4000 by 4000 and just passes.
    if (cfg.width <= 0 || cfg.height <= 0 || static_cast<long>(cfg.width) * cfg.height > 4000L * 4000L) {
        error = "the level is too large for the cell size";
        return nullptr;
    }

    // False turns off Recast's logging and timers; failures are reported through error instead.
    rcContext ctx(false);
    RecastScratch scratch;
    scratch.solid = rcAllocHeightfield();
    if (!scratch.solid || !rcCreateHeightfield(&ctx, *scratch.solid, cfg.width, cfg.height, cfg.bmin, cfg.bmax, cfg.cs, cfg.ch)) {
        error = "out of memory for the height field";
        return nullptr;
    }
    std::vector<unsigned char> areas(static_cast<size_t>(triCount), 0);
    // Slope is judged from the upward part of each triangle's normal, so winding matters: a floor
    // wound to face down stays unwalkable.
    rcMarkWalkableTriangles(&ctx, cfg.walkableSlopeAngle, verts, vertCount, tris, triCount, areas.data());
    // Must follow the slope marking, which would set flat blocking triangles to walkable again.
    // They are still rasterised, so they take up space and block.
    const auto& walkable = geometry.Walkable();
    for (int i = 0; i < triCount; ++i)
        if (!walkable[static_cast<size_t>(i)]) areas[static_cast<size_t>(i)] = RC_NULL_AREA;
    if (!rcRasterizeTriangles(&ctx, verts, vertCount, tris, areas.data(), triCount, *scratch.solid, cfg.walkableClimb)) {
        error = "the geometry could not be rasterised";
        return nullptr;
    }
    // This filter makes low obstacles within climbing height walkable and would undo the ledge
    // filter's work, so it runs before it.
    rcFilterLowHangingWalkableObstacles(&ctx, cfg.walkableClimb, *scratch.solid);
    rcFilterLedgeSpans(&ctx, cfg.walkableHeight, cfg.walkableClimb, *scratch.solid);
    rcFilterWalkableLowHeightSpans(&ctx, cfg.walkableHeight, *scratch.solid);

    scratch.compact = rcAllocCompactHeightfield();
    if (!scratch.compact ||
        !rcBuildCompactHeightfield(&ctx, cfg.walkableHeight, cfg.walkableClimb, *scratch.solid, *scratch.compact)) {
        error = "out of memory for the compact height field";
        return nullptr;
    }
    // The compact field holds what the later stages need, so the larger one is released early to
    // lower peak memory. The pointer must be nulled or the scratch destructor would free it twice.
    rcFreeHeightField(scratch.solid);
    scratch.solid = nullptr;
    // Monotone partitioning: no distance field and no watershed, a third of the build time on
    // level-sized floors; the longer polygons it leaves cost nothing to paths, which are pulled
    // straight along the corridor.
    if (!rcErodeWalkableArea(&ctx, cfg.walkableRadius, *scratch.compact) ||
        !rcBuildRegionsMonotone(&ctx, *scratch.compact, 0, cfg.minRegionArea, cfg.mergeRegionArea)) {
        error = "the walkable regions could not be built";
        return nullptr;
    }
    scratch.contours = rcAllocContourSet();
    if (!scratch.contours ||
        !rcBuildContours(&ctx, *scratch.compact, cfg.maxSimplificationError, cfg.maxEdgeLen, *scratch.contours)) {
        error = "the region contours could not be built";
        return nullptr;
    }
    scratch.polys = rcAllocPolyMesh();
    if (!scratch.polys || !rcBuildPolyMesh(&ctx, *scratch.contours, cfg.maxVertsPerPoly, *scratch.polys)) {
        error = "the polygon mesh could not be built";
        return nullptr;
    }
    scratch.detail = rcAllocPolyMeshDetail();
    if (!scratch.detail || !rcBuildPolyMeshDetail(&ctx, *scratch.polys, *scratch.compact, cfg.detailSampleDist,
                                                  cfg.detailSampleMaxError, *scratch.detail)) {
        error = "the detail mesh could not be built";
        return nullptr;
    }
    rcPolyMesh& pm = *scratch.polys;
    // Geometry made only of walls or blockers passes the stages above with zero polygons, so it is
    // caught here with its own message.
    if (pm.npolys == 0) {
        error = "no walkable surface was found";
        return nullptr;
    }
    // Detour stores vertex indices in 16 bits and reserves 0xffff, so such a mesh would be refused
    // below with a less useful message.
    if (pm.nverts >= 0xffff) {
        error = "the mesh has too many vertices; use a larger cell size";
        return nullptr;
    }
    // The default Detour filter in NavMeshData skips polygons without any flag, so without this
    // loop no query would find a polygon.
    for (int i = 0; i < pm.npolys; ++i)
        pm.flags[i] = pm.areas[i] == RC_WALKABLE_AREA ? kWalkableFlag : 0;

    // The pointers borrow the scratch arrays. dtCreateNavMeshData copies them into its own buffer,
    // so the scratch may be freed on return.
    dtNavMeshCreateParams params{};
    params.verts = pm.verts;
    params.vertCount = pm.nverts;
    params.polys = pm.polys;
    params.polyAreas = pm.areas;
    params.polyFlags = pm.flags;
    params.polyCount = pm.npolys;
    params.nvp = pm.nvp;
    params.detailMeshes = scratch.detail->meshes;
    params.detailVerts = scratch.detail->verts;
    params.detailVertsCount = scratch.detail->nverts;
    params.detailTris = scratch.detail->tris;
    params.detailTriCount = scratch.detail->ntris;
    // These three are in world units, unlike the cell counts of the same names in cfg.
    params.walkableHeight = s.agentHeight;
    params.walkableRadius = s.agentRadius;
    params.walkableClimb = s.stepHeight;
    rcVcopy(params.bmin, pm.bmin);
    rcVcopy(params.bmax, pm.bmax);
    params.cs = cfg.cs;
    params.ch = cfg.ch;
    // The tree lets Detour find polygons near a point without testing them all.
    params.buildBvTree = true;

    unsigned char* data = nullptr;
    int dataSize = 0;
    if (!dtCreateNavMeshData(&params, &data, &dataSize)) {
        error = "the navigation mesh data could not be created";
        return nullptr;
    }
    dtNavMesh* mesh = dtAllocNavMesh();
    // With DT_TILE_FREE_DATA the mesh owns the buffer once init succeeds. Only on failure is it
    // freed by hand; the later error path frees the mesh alone, and the buffer goes with it.
    if (!mesh || dtStatusFailed(mesh->init(data, dataSize, DT_TILE_FREE_DATA))) {
        dtFree(data);
        dtFreeNavMesh(mesh);
        error = "the navigation mesh could not be initialised";
        return nullptr;
    }
    dtNavMeshQuery* query = dtAllocNavMeshQuery();
    if (!query || dtStatusFailed(query->init(mesh, kMaxQueryNodes))) {
        dtFreeNavMeshQuery(query);
        dtFreeNavMesh(mesh);
        error = "the navigation query could not be initialised";
        return nullptr;
    }
    // From here NavMeshData owns the mesh and the query and frees both.
    return std::make_shared<NavMeshData>(mesh, query, s, pm.npolys);
}

}  // namespace runtime
