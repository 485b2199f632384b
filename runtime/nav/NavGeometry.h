#pragma once

#include <glm/mat4x4.hpp>
#include <glm/vec3.hpp>
#include <vector>

namespace runtime {

// Triangles in world space that a navigation mesh is built from. Triangles marked not walkable
// only block; walkable ones become floor where their slope allows.
class NavGeometry {
public:
    // Adds one triangle; its front side (counter-clockwise seen from above for a floor) faces up.
    void AddTriangle(const glm::vec3& a, const glm::vec3& b, const glm::vec3& c, bool walkable = true);
    // Adds a box of the given local center and size placed by a local-to-world matrix.
    void AddBox(const glm::mat4& localToWorld, const glm::vec3& center, const glm::vec3& size, bool walkable = true);
    // Adds a triangle mesh (indices in threes) placed by a local-to-world matrix.
    void AddMesh(const glm::mat4& localToWorld, const std::vector<glm::vec3>& vertices, const std::vector<int>& indices,
                 bool walkable = true);

    // Vertex coordinates x, y, z in a row.
    const std::vector<float>& Vertices() const { return m_Vertices; }
    // Vertex indices, three per triangle.
    const std::vector<int>& Triangles() const { return m_Triangles; }
    // One flag per triangle: true when it may become floor.
    const std::vector<bool>& Walkable() const { return m_Walkable; }
    // Triangles added so far.
    size_t TriangleCount() const { return m_Triangles.size() / 3; }
    // True when no triangle was added.
    bool Empty() const { return m_Triangles.empty(); }
    // Forgets every triangle.
    void Clear();

private:
    int AddVertex(const glm::vec3& v);

    std::vector<float> m_Vertices;
    std::vector<int> m_Triangles;
    std::vector<bool> m_Walkable;
};

}  // namespace runtime
