#pragma once

#include <vector>

#include "runtime/physics/Collider.h"

namespace runtime {

// A static triangle mesh collider given in the object's local space. On a rigid body it counts as
// static geometry only when the body is kinematic.
class MeshCollider : public Collider {
public:
    ColliderShape Shape() const override { return ColliderShape::Mesh; }
    // Local-space corners.
    const std::vector<glm::vec3>& GetVertices() const { return _vertices; }
    // Three vertex indices per triangle.
    const std::vector<int>& GetTriangles() const { return _triangles; }
    // Replaces the mesh; indices outside the vertex list are dropped with their triangle.
    void SetMesh(std::vector<glm::vec3> vertices, std::vector<int> triangles);
    // The triangles whose three indices are valid.
    std::vector<int> ValidTriangles() const;

    // Fields: isTrigger, navigationWalkable, vertices, triangles.
    void VisitFields(FieldVisitor& visitor) override;

private:
    std::vector<glm::vec3> _vertices;
    std::vector<int> _triangles;
};

}  // namespace runtime
