/*
 * Turns gathered level geometry into a shared NavMeshData and registers it with the
 * NavigationSystem under this component's address. BuildNavMesh gathers the geometry, then reuses
 * the previous result when input and settings match exactly, or else calls the builder. m_Data
 * keeps the mesh while the component is disabled, so OnEnable can register it again without a
 * build.
 */
#include "runtime/nav/NavMeshSurface.h"


#include "runtime/app/Engine.h"
#include "runtime/assets/FieldVisitor.h"
#include "runtime/log/Log.h"
#include "runtime/nav/NavGeometry.h"
#include "runtime/nav/NavGeometryGatherer.h"
#include "runtime/nav/NavMeshBuilder.h"
#include "runtime/nav/NavMeshData.h"
#include "runtime/nav/NavigationSystem.h"
#include "runtime/scene/GameObject.h"

namespace runtime {

namespace {
// The input and result of the latest build. A level played again (a retry) gathers the same
// geometry, and building it again would give the same mesh.
struct LastBuild {
    std::vector<float> vertices;
    std::vector<int> triangles;
    std::vector<bool> walkable;
    NavMeshBuildSettings settings;
    std::shared_ptr<NavMeshData> data;
};

// One cache for the whole process. It shares ownership of its mesh, which therefore outlives
// RemoveData and the surface that built it.
LastBuild& Last() {
    static LastBuild s_Last;
    return s_Last;
}

// Compares exactly, with no tolerance: a cellSize of 0.25 against 0.26 forces a build. A setting
// that affects the mesh has to be compared here too, or changing it would still return the old
// mesh.
bool SameSettings(const NavMeshBuildSettings& a, const NavMeshBuildSettings& b) {
    return a.agentRadius == b.agentRadius && a.agentHeight == b.agentHeight && a.stepHeight == b.stepHeight &&
           a.maxSlope == b.maxSlope && a.cellSize == b.cellSize && a.cellHeight == b.cellHeight &&
           a.minRegionArea == b.minRegionArea;
}
}  // namespace

NavMeshSurface::NavMeshSurface() = default;

NavMeshSurface::~NavMeshSurface() = default;

void NavMeshSurface::VisitFields(FieldVisitor& v) {
    Component::VisitFields(v);
    v.Visit("agentRadius", _agentRadius);
    v.Visit("agentHeight", _agentHeight);
    v.Visit("stepHeight", _stepHeight);
    v.Visit("maxSlope", _maxSlope);
    v.Visit("cellSize", _cellSize);
    v.Visit("cellHeight", _cellHeight);
    v.Visit("minRegionArea", _minRegionArea);
    v.Visit("layerMask", _layerMask);
    v.Visit("collectChildrenOnly", _collectChildrenOnly);
}

NavMeshBuildSettings NavMeshSurface::Settings() const {
    NavMeshBuildSettings s;
    s.agentRadius = _agentRadius;
    s.agentHeight = _agentHeight;
    s.stepHeight = _stepHeight;
    s.maxSlope = _maxSlope;
    s.cellSize = _cellSize;
    s.cellHeight = _cellHeight;
    s.minRegionArea = _minRegionArea;
    return s;
}

void NavMeshSurface::CollectGeometry(NavGeometry& out) const {
    NavGeometryGatherer::Gather(out, _layerMask, _collectChildrenOnly ? &GetGameObject() : nullptr);
}

bool NavMeshSurface::BuildNavMesh() {
    NavGeometry geometry;
    CollectGeometry(geometry);
    const NavMeshBuildSettings settings = Settings();
    LastBuild& last = Last();
    std::shared_ptr<NavMeshData> data;
    // Settings go first because they are cheap; the vectors are compared only when everything
    // before them matched.
    if (last.data && SameSettings(last.settings, settings) && last.vertices == geometry.Vertices() &&
        last.triangles == geometry.Triangles() && last.walkable == geometry.Walkable()) {
        data = last.data;
    } else {
        std::string error;
        data = NavMeshBuilder::Build(geometry, settings, error);
        // A failed build leaves m_Data, its registration and the cache as they were.
        if (!data) {
            Log::Error("NavMeshSurface on '" + GetGameObject().GetName() + "': the navigation mesh was not built: " + error);
            return false;
        }
        last = {geometry.Vertices(), geometry.Triangles(), geometry.Walkable(), settings, data};
    }
    m_Data = std::move(data);
    // A disabled surface only stores the mesh; OnEnable hands it over later.
    if (IsActiveAndEnabled())
        if (Engine* engine = Engine::Current()) NavigationSystem::Ensure(*engine).SetNavMesh(this, m_Data);
    return true;
}

void NavMeshSurface::RemoveData() {
    m_Data.reset();
    if (auto* system = NavigationSystem::Current()) system->RemoveNavMesh(this);
}

void NavMeshSurface::OnEnable() {
    if (m_Data)
        if (Engine* engine = Engine::Current()) NavigationSystem::Ensure(*engine).SetNavMesh(this, m_Data);
}

// Keeps m_Data, unlike RemoveData, so enabling again needs no build.
void NavMeshSurface::OnDisable() {
    if (auto* system = NavigationSystem::Current()) system->RemoveNavMesh(this);
}

}  // namespace runtime
