#pragma once

#include <memory>
#include <string>

#include "runtime/nav/NavMeshBuildSettings.h"

namespace runtime {

class NavGeometry;
class NavMeshData;

// Builds a navigation mesh from static geometry (Recast voxelisation, Detour mesh).
class NavMeshBuilder {
public:
    // The mesh for the geometry, or null with the reason in error.
    static std::shared_ptr<NavMeshData> Build(const NavGeometry& geometry, const NavMeshBuildSettings& settings,
                                              std::string& error);
};

}  // namespace runtime
