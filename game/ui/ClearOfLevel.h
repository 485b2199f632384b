#pragma once

#include <glm/vec2.hpp>
#include <vector>

#include "runtime/components/Component.h"

namespace runtime {
class Camera;
}

namespace Main::UI {

// Keeps a menu card off the level. Each frame while it is shown, the card moves (up or down only)
// into the tallest band between the top bar and the start button that none of the level's ropes,
// rope obstacles, boxes, end points, enemies or the runner crosses on screen, so the first screen
// shows what the menu's hint talks about, whatever the level and the screen's shape.
class ClearOfLevel : public runtime::Component {
public:
    // A screen rectangle in pixels, origin top left.
    struct Box {
        glm::vec2 min{0.f};
        glm::vec2 max{0.f};
    };

    // Places the card.
    void LateUpdate() override;
    // Where the level's ropes, rope obstacles, boxes, end points, enemies and the runner appear on
    // the screen through the camera (parts behind it are left out).
    static std::vector<Box> KeptInView(const runtime::Camera& camera);

    void VisitFields(runtime::FieldVisitor& v) override;

    // Canvas units at the top (the top bar) and at the bottom (the start button, the banner) the
    // card never covers.
    float _top = 190.f;
    float _bottom = 380.f;
    // Canvas units left between the card and what it keeps in view.
    float _spacing = 12.f;
};

}  // namespace Main::UI
