/*
 * Builds a 2D frame as shared vertex and index arrays plus commands, each covering one run of
 * indices. Quads are added at the end and merged into the last command where the texture allows,
 * and the renderer plays the commands back in the same order, so later quads cover earlier ones.
 */
#include "runtime/render/DrawList2D.h"

namespace runtime {

void DrawList2D::AddQuad(glm::vec2 min, glm::vec2 max, glm::vec2 uvMin, glm::vec2 uvMax, const glm::vec4& color,
                         const std::shared_ptr<Texture>& texture) {
    // Compares with the last command alone, so textures A, B, A give three commands; joining both
    // A runs would change what covers what.
    if (m_Commands.empty() || m_Commands.back().texture != texture)
        m_Commands.push_back({texture, static_cast<uint32_t>(m_Indices.size()), 0});
    uint32_t base = static_cast<uint32_t>(m_Vertices.size());
    m_Vertices.push_back({{min.x, min.y}, {uvMin.x, uvMin.y}, color});
    m_Vertices.push_back({{max.x, min.y}, {uvMax.x, uvMin.y}, color});
    m_Vertices.push_back({{max.x, max.y}, {uvMax.x, uvMax.y}, color});
    m_Vertices.push_back({{min.x, max.y}, {uvMin.x, uvMax.y}, color});
    // With 4 vertices already stored, this adds 4, 5, 6 and 4, 6, 7.
    m_Indices.insert(m_Indices.end(), {base, base + 1, base + 2, base, base + 2, base + 3});
    m_Commands.back().indexCount += 6;
}

void DrawList2D::Transform(size_t firstVertex, float scale, glm::vec2 offset, float alpha) {
    for (size_t i = firstVertex; i < m_Vertices.size(); ++i) {
        Vertex2D& vertex = m_Vertices[i];
        vertex.position = vertex.position * scale + offset;
        vertex.color.a *= alpha;
    }
}

void DrawList2D::Append(const DrawList2D& other) {
    const uint32_t base = static_cast<uint32_t>(m_Vertices.size());
    const uint32_t firstIndex = static_cast<uint32_t>(m_Indices.size());
    m_Vertices.insert(m_Vertices.end(), other.m_Vertices.begin(), other.m_Vertices.end());
    // The other list counts from its own first vertex, so its indices shift by the vertices
    // already here.
    for (uint32_t index : other.m_Indices) m_Indices.push_back(base + index);
    for (const DrawCommand2D& command : other.m_Commands) {
        if (!m_Commands.empty() && m_Commands.back().texture == command.texture &&
            m_Commands.back().firstIndex + m_Commands.back().indexCount == firstIndex + command.firstIndex)
            m_Commands.back().indexCount += command.indexCount;
        else
            m_Commands.push_back({command.texture, firstIndex + command.firstIndex, command.indexCount});
    }
}

void DrawList2D::Clear() {
    m_Vertices.clear();
    m_Indices.clear();
    m_Commands.clear();
}

}  // namespace runtime
