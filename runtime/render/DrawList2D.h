#pragma once

#include <cstddef>
#include <cstdint>
#include <glm/vec2.hpp>
#include <glm/vec4.hpp>
#include <memory>
#include <vector>

namespace runtime {

class Texture;

// One corner of a screen-space quad: position in pixels (origin top left), texture coordinate, colour.
struct Vertex2D {
    glm::vec2 position;
    glm::vec2 uv;
    glm::vec4 color;
};

// A run of triangles drawn with one texture.
struct DrawCommand2D {
    std::shared_ptr<Texture> texture;
    uint32_t firstIndex = 0;
    uint32_t indexCount = 0;
};

// Screen-space quads in drawing order; consecutive quads with the same texture share one command,
// so a user interface is drawn in a few calls.
class DrawList2D {
public:
    // Adds a quad between two pixel corners (min top left, max bottom right).
    void AddQuad(glm::vec2 min, glm::vec2 max, glm::vec2 uvMin, glm::vec2 uvMax, const glm::vec4& color,
                 const std::shared_ptr<Texture>& texture);
    // Forgets every quad.
    void Clear();
    // Moves the vertices from firstVertex on to position x scale + offset and multiplies their
    // alpha (fades and pops of a part of the interface).
    void Transform(size_t firstVertex, float scale, glm::vec2 offset, float alpha);
    // Appends every quad of another list.
    void Append(const DrawList2D& other);

    const std::vector<Vertex2D>& Vertices() const { return m_Vertices; }
    const std::vector<uint32_t>& Indices() const { return m_Indices; }
    const std::vector<DrawCommand2D>& Commands() const { return m_Commands; }

private:
    std::vector<Vertex2D> m_Vertices;
    std::vector<uint32_t> m_Indices;
    std::vector<DrawCommand2D> m_Commands;
};

}  // namespace runtime
