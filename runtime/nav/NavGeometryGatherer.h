#pragma once

namespace runtime {

class GameObject;
class NavGeometry;

// Collects the static geometry of the loaded scenes for a navigation mesh build.
class NavGeometryGatherer {
public:
    // Adds the triangles of every enabled geometry source and static collider on the mask's layers;
    // with a root, only those on the root or below it.
    static void Gather(NavGeometry& out, int layerMask, const GameObject* root);
};

}  // namespace runtime
