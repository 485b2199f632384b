#pragma once

#include <memory>

#include "runtime/components/Component.h"
#include "runtime/nav/NavMeshBuildSettings.h"

namespace runtime {

class NavGeometry;
class NavMeshData;

// Builds the navigation mesh of the loaded level at run time from its walkable static geometry
// (static colliders and navigation geometry sources) and hands it to the agents.
class NavMeshSurface final : public Component {
public:
    NavMeshSurface();
    ~NavMeshSurface() override;

    // Builds the mesh and makes it the one agents walk on; false (with an error line) on failure.
    bool BuildNavMesh();
    // Drops the built mesh.
    void RemoveData();
    // The static geometry a build would use.
    void CollectGeometry(NavGeometry& out) const;
    // The build settings from the fields.
    NavMeshBuildSettings Settings() const;
    // The last built mesh, or null.
    const std::shared_ptr<NavMeshData>& GetData() const { return m_Data; }

    void VisitFields(FieldVisitor& v) override;
    void OnEnable() override;
    void OnDisable() override;

    // Build settings (world units and degrees) for the agents the mesh is made for.
    float _agentRadius = 0.5f;
    float _agentHeight = 2.f;
    float _stepHeight = 0.4f;
    float _maxSlope = 45.f;
    float _cellSize = 0.25f;
    float _cellHeight = 0.1f;
    float _minRegionArea = 2.f;
    // Layers whose geometry counts (bit per layer).
    int _layerMask = -1;
    // Only geometry on this object and below it counts.
    bool _collectChildrenOnly = false;

private:
    std::shared_ptr<NavMeshData> m_Data;
};

}  // namespace runtime
