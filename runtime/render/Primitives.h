#pragma once

#include <memory>
#include <string>
#include <vector>

#include <glm/vec3.hpp>

#include "runtime/render/Mesh.h"

namespace runtime {

// Generators of the basic shapes, each centred on the origin with unit size like the editor's
// built-in primitives.
namespace Primitives {
// A cube of side 1.
std::shared_ptr<Mesh> Box();
// A sphere of diameter 1.
std::shared_ptr<Mesh> Sphere(int segments = 24, int rings = 16);
// A capsule of height 2 and diameter 1 along Y.
std::shared_ptr<Mesh> Capsule(int segments = 24, int rings = 8);
// A cylinder of height 2 and diameter 1 along Y, with caps.
std::shared_ptr<Mesh> Cylinder(int segments = 24);
// A flat square of side 10 facing +Y.
std::shared_ptr<Mesh> Plane();
// A tube of a radius along a polyline (ropes); fewer than two points give an empty mesh.
std::shared_ptr<Mesh> Tube(const std::vector<glm::vec3>& points, float radius, int sides = 8);
// Rebuilds a tube mesh in place for moved points, reusing its storage.
void UpdateTube(Mesh& mesh, const std::vector<glm::vec3>& points, float radius, int sides = 8);
// The shared mesh of a primitive by name ("Box", "Sphere", "Capsule", "Cylinder", "Plane"), or null.
std::shared_ptr<Mesh> ByName(const std::string& name);
// The names ByName knows, for references and messages.
const std::vector<std::string>& Names();
}  // namespace Primitives

}  // namespace runtime
