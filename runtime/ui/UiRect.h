#pragma once

#include <glm/vec2.hpp>

namespace runtime {

// An axis-aligned rectangle in canvas units (origin bottom left, y up).
struct UiRect {
    glm::vec2 min{0.f};
    glm::vec2 max{0.f};
    glm::vec2 Size() const { return max - min; }
    glm::vec2 Center() const { return 0.5f * (min + max); }
    bool Contains(glm::vec2 p) const { return p.x >= min.x && p.x <= max.x && p.y >= min.y && p.y <= max.y; }
};

}  // namespace runtime
