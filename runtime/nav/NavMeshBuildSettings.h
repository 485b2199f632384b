#pragma once

namespace runtime {

// How a navigation mesh is voxelised and which agents it is made for (world units, degrees).
struct NavMeshBuildSettings {
    float agentRadius = 0.5f;
    float agentHeight = 2.f;
    // Highest step an agent climbs.
    float stepHeight = 0.4f;
    // Steepest walkable slope in degrees.
    float maxSlope = 45.f;
    // Horizontal voxel size; smaller is finer and slower to build.
    float cellSize = 0.25f;
    // Vertical voxel size.
    float cellHeight = 0.1f;
    // Islands smaller than this area (square units) are dropped.
    float minRegionArea = 2.f;
};

}  // namespace runtime
