#pragma once

#include <cstdint>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>
#include <glm/gtc/type_precision.hpp>
#include <vector>

namespace runtime {

// Triangle geometry in object space. The renderer uploads it again whenever the version changes.
class Mesh {
public:
    // Vertex positions.
    std::vector<glm::vec3> positions;
    // Unit normals, one per vertex.
    std::vector<glm::vec3> normals;
    // Texture coordinates, one per vertex.
    std::vector<glm::vec2> uvs;
    // Vertex colours multiplied with the material's colour; none means white.
    std::vector<glm::vec4> colors;
    // Skinned meshes: up to four joints per vertex (indices into the skin's joint list) and their
    // weights; empty on rigid meshes.
    std::vector<glm::u16vec4> joints;
    std::vector<glm::vec4> weights;
    // Three vertex indices per triangle.
    std::vector<uint32_t> indices;

    // Marks the geometry changed so the GPU copy is refreshed.
    void MarkChanged() { ++m_Version; }
    // Incremented by every change.
    uint64_t Version() const { return m_Version; }
    // Object-space bounds (min, max); zero for an empty mesh.
    void Bounds(glm::vec3& min, glm::vec3& max) const;
    // True when every vertex has joints and weights.
    bool IsSkinned() const { return !positions.empty() && joints.size() == positions.size() && weights.size() == positions.size(); }
    // Number of triangles.
    size_t TriangleCount() const { return indices.size() / 3; }

private:
    uint64_t m_Version = 1;
};

}  // namespace runtime
