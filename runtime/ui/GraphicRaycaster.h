#pragma once

#include <glm/vec2.hpp>
#include <vector>

#include "runtime/components/Component.h"

namespace runtime {

class Graphic;
class GameObject;

// One user-interface hit: the graphic and its object.
struct RaycastResult {
    Graphic* graphic = nullptr;
    GameObject* gameObject = nullptr;
    int depth = 0;
};

// Finds the raycast-target graphics of its canvas under a screen point.
class GraphicRaycaster : public Component {
public:
    // Appends the graphics under a screen pixel (origin top left), top-most first.
    void Raycast(glm::vec2 screenPoint, std::vector<RaycastResult>& results) const;
};

}  // namespace runtime
