/*
 * Stores the mesh as given and filters bad triangles on each request, so the raw lists stay intact
 * for saving.
 */
#include "runtime/physics/MeshCollider.h"

#include "runtime/assets/FieldVisitor.h"

namespace runtime {

void MeshCollider::SetMesh(std::vector<glm::vec3> vertices, std::vector<int> triangles) {
    _vertices = std::move(vertices);
    _triangles = std::move(triangles);
    // Without the version bump the world would keep the shape built from the old mesh.
    ShapeChanged();
}

std::vector<int> MeshCollider::ValidTriangles() const {
    std::vector<int> valid;
    int count = static_cast<int>(_vertices.size());
    // A trailing incomplete triple is ignored: 7 indices yield at most two triangles.
    for (size_t i = 0; i + 2 < _triangles.size(); i += 3) {
        int a = _triangles[i], b = _triangles[i + 1], c = _triangles[i + 2];
        if (a < 0 || b < 0 || c < 0 || a >= count || b >= count || c >= count) continue;
        valid.insert(valid.end(), {a, b, c});
    }
    return valid;
}

void MeshCollider::VisitFields(FieldVisitor& v) {
    Collider::VisitFields(v);
    v.Visit("vertices", _vertices);
    v.Visit("triangles", _triangles);
}

}  // namespace runtime
