#pragma once

#include <glm/vec2.hpp>
#include <vector>

#include "runtime/components/Component.h"
#include "runtime/scene/Object.h"

namespace runtime {
class Camera;
class RectTransform;
}  // namespace runtime

namespace Main::UI {

// Keeps the menu off the level. Each frame while it is shown, the card and the elements that go
// with it (the start button) move together, up or down only, into a band of the screen that none of
// the level's ropes, rope obstacles, boxes, end points, enemies or the runner crosses and that the
// top bar and the banner leave free: the lowest band they fit in, at its bottom, so START stays
// near the thumb; when none is tall enough, the middle of the tallest. So the first screen shows
// what the menu's hint talks about, whatever the level, the framing and the screen's shape.
class ClearOfLevel : public runtime::Component {
public:
    // A screen rectangle in pixels, origin top left.
    struct Box {
        glm::vec2 min{0.f};
        glm::vec2 max{0.f};
    };

    // Places the card and its followers.
    void LateUpdate() override;
    // Where the level's ropes, rope obstacles, boxes, end points, enemies and the runner appear on
    // the screen through the camera (parts behind it are left out).
    static std::vector<Box> KeptInView(const runtime::Camera& camera);

    void VisitFields(runtime::FieldVisitor& v) override;

    // Elements moved with the card, by the same amount (the start button and its base).
    std::vector<runtime::Ref<runtime::RectTransform>> _followers;
    // Canvas units left between the menu and what it keeps in view.
    float _spacing = 12.f;
};

}  // namespace Main::UI
