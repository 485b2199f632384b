/*
 * Gathers world-space triangles into three arrays: coordinates, vertex indices and one walkable
 * flag per triangle. Boxes and meshes are split into triangles that all pass through AddTriangle,
 * the one place that fills the arrays and so keeps them in step. Vertices are not shared between
 * triangles: each triangle appends three new ones.
 */
#include "runtime/nav/NavGeometry.h"

#include <array>
#include <cmath>
#include <glm/geometric.hpp>

namespace runtime {

int NavGeometry::AddVertex(const glm::vec3& v) {
    m_Vertices.push_back(v.x);
    m_Vertices.push_back(v.y);
    m_Vertices.push_back(v.z);
    return static_cast<int>(m_Vertices.size() / 3 - 1);
}

void NavGeometry::AddTriangle(const glm::vec3& a, const glm::vec3& b, const glm::vec3& c, bool walkable) {
    // A single NaN or infinity makes the whole sum non-finite, so one test covers nine
    // coordinates. It comes before any vertex is added, so a rejected triangle leaves no trace.
    if (!std::isfinite(a.x + a.y + a.z + b.x + b.y + b.z + c.x + c.y + c.z)) return;
    int ia = AddVertex(a);
    int ib = AddVertex(b);
    int ic = AddVertex(c);
    m_Triangles.insert(m_Triangles.end(), {ia, ib, ic});
    m_Walkable.push_back(walkable);
}

void NavGeometry::AddBox(const glm::mat4& localToWorld, const glm::vec3& center, const glm::vec3& size, bool walkable) {
    glm::vec3 h = glm::abs(size) * 0.5f;
    std::array<glm::vec3, 8> corners;
    for (int i = 0; i < 8; ++i) {
        // Bits 0, 1 and 2 of i pick the positive x, y and z side: corner 5 is (+x, -y, +z). The
        // face table relies on this numbering; its last row, 1 5 7 3, is the +x side.
        glm::vec3 local = center + glm::vec3((i & 1) ? h.x : -h.x, (i & 2) ? h.y : -h.y, (i & 4) ? h.z : -h.z);
        corners[static_cast<size_t>(i)] = glm::vec3(localToWorld * glm::vec4(local, 1.f));
    }
    glm::vec3 worldCenter = glm::vec3(localToWorld * glm::vec4(center, 1.f));
    // Faces as corner quads; each triangle is turned so that its front faces away from the centre,
    // whatever handedness the matrix has.
    static const int kFaces[6][4] = {{0, 1, 3, 2}, {4, 6, 7, 5}, {0, 4, 5, 1}, {2, 3, 7, 6}, {0, 2, 6, 4}, {1, 5, 7, 3}};
    for (const auto& face : kFaces) {
        const glm::vec3& a = corners[static_cast<size_t>(face[0])];
        const glm::vec3& b = corners[static_cast<size_t>(face[1])];
        const glm::vec3& c = corners[static_cast<size_t>(face[2])];
        const glm::vec3& d = corners[static_cast<size_t>(face[3])];
        glm::vec3 faceCenter = (a + b + c + d) * 0.25f;
        glm::vec3 outward = faceCenter - worldCenter;
        auto add = [&](const glm::vec3& p, const glm::vec3& q, const glm::vec3& r) {
            // A negative dot product means the normal points into the box, and swapping two
            // corners reverses it. With an identity matrix, corners 2, 3, 7 of the top face give a
            // downward normal, so they are stored as 2, 7, 3.
            if (glm::dot(glm::cross(q - p, r - p), outward) < 0.f)
                AddTriangle(p, r, q, walkable);
            else
                AddTriangle(p, q, r, walkable);
        };
        add(a, b, c);
        add(a, c, d);
    }
}

void NavGeometry::AddMesh(const glm::mat4& localToWorld, const std::vector<glm::vec3>& vertices,
                          const std::vector<int>& indices, bool walkable) {
    // One or two leftover indices at the end are ignored, and a triangle with an index out of
    // range is skipped without stopping the rest.
    for (size_t i = 0; i + 2 < indices.size(); i += 3) {
        int a = indices[i];
        int b = indices[i + 1];
        int c = indices[i + 2];
        int n = static_cast<int>(vertices.size());
        if (a < 0 || b < 0 || c < 0 || a >= n || b >= n || c >= n) continue;
        auto world = [&](int index) {
            return glm::vec3(localToWorld * glm::vec4(vertices[static_cast<size_t>(index)], 1.f));
        };
        AddTriangle(world(a), world(b), world(c), walkable);
    }
}

void NavGeometry::Clear() {
    m_Vertices.clear();
    m_Triangles.clear();
    m_Walkable.clear();
}

}  // namespace runtime
