#include "runtime/render/DrawList2D.h"

namespace runtime {

void DrawList2D::AddQuad(glm::vec2 min, glm::vec2 max, glm::vec2 uvMin, glm::vec2 uvMax, const glm::vec4& color,
                         const std::shared_ptr<Texture>& texture) {
    if (m_Commands.empty() || m_Commands.back().texture != texture)
        m_Commands.push_back({texture, static_cast<uint32_t>(m_Indices.size()), 0});
    uint32_t base = static_cast<uint32_t>(m_Vertices.size());
    m_Vertices.push_back({{min.x, min.y}, {uvMin.x, uvMin.y}, color});
    m_Vertices.push_back({{max.x, min.y}, {uvMax.x, uvMin.y}, color});
    m_Vertices.push_back({{max.x, max.y}, {uvMax.x, uvMax.y}, color});
    m_Vertices.push_back({{min.x, max.y}, {uvMin.x, uvMax.y}, color});
    m_Indices.insert(m_Indices.end(), {base, base + 1, base + 2, base, base + 2, base + 3});
    m_Commands.back().indexCount += 6;
}

void DrawList2D::Clear() {
    m_Vertices.clear();
    m_Indices.clear();
    m_Commands.clear();
}

}  // namespace runtime
