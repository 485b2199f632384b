#pragma once

#include <glm/vec2.hpp>
#include <vector>

#include "runtime/components/Component.h"
#include "runtime/scene/Object.h"

namespace runtime {
class Camera;
class GameObject;
class RectTransform;
}  // namespace runtime

namespace Main::UI {

// Keeps the menu off the level. Each frame while the menu is shown, the start button and then the
// card move (up or down only) to where they cover the least of the level's ropes, rope obstacles,
// boxes, end points, enemies and the runner, never the top bar or the banner: the lowest such
// place, so START stays near the thumb and the card sits right above it when there is room. Where no
// place leaves the whole card clear, the card keeps only its hint if that covers less. So the first
// screen shows what the menu's hint talks about, whatever the level, the framing and the screen's
// shape.
class ClearOfLevel : public runtime::Component {
public:
    // A screen rectangle in pixels, origin top left.
    struct Box {
        glm::vec2 min{0.f};
        glm::vec2 max{0.f};
    };

    // Places the start button, then the card.
    void LateUpdate() override;
    // Where the level's ropes, rope obstacles, boxes, end points, enemies and the runner appear on
    // the screen through the camera (parts behind it are left out).
    static std::vector<Box> KeptInView(const runtime::Camera& camera);

    void VisitFields(runtime::FieldVisitor& v) override;

    // The start button's parts (the button and its base), placed together before the card.
    std::vector<runtime::Ref<runtime::RectTransform>> _startButton;
    // The card's hint; on a level with no room for the whole card, the card shrinks to it alone.
    runtime::Ref<runtime::RectTransform> _hint;
    // What the card hides when it shrinks to its hint (the title, the level markers).
    std::vector<runtime::Ref<runtime::GameObject>> _hiddenWhenCompact;
    // The height of the card holding the hint alone, in canvas units.
    float _compactHeight = 100.f;
    // Canvas units left between the menu and what it keeps in view.
    float _spacing = 12.f;

private:
    bool m_Measured = false;
    float m_FullHeight = 0.f;
    float m_HintY = 0.f;
};

}  // namespace Main::UI
