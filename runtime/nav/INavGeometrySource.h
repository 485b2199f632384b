#pragma once

namespace runtime {

class NavGeometry;

// A component that adds static geometry to run-time navigation mesh builds.
class INavGeometrySource {
public:
    virtual ~INavGeometrySource() = default;
    // Adds this source's triangles in world space.
    virtual void CollectNavGeometry(NavGeometry& out) const = 0;
};

}  // namespace runtime
