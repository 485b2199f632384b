#pragma once

#include <glm/vec3.hpp>
#include <vector>

namespace runtime {

class Collider;

// World-space triangles of one static collider, for building navigation meshes.
struct StaticGeometry {
    // The collider the triangles come from.
    const Collider* collider = nullptr;
    // The collider's object layer.
    int layer = 0;
    // True when agents may walk on it; false for obstacles that only block.
    bool walkable = true;
    // Triangle corners in world space.
    std::vector<glm::vec3> vertices;
    // Three indices into vertices per triangle, counter-clockwise seen from outside.
    std::vector<int> indices;
};

}  // namespace runtime
