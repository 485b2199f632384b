#pragma once

#include <glm/gtc/quaternion.hpp>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>
#include <vector>

#include "runtime/components/Component.h"
#include "runtime/scene/Object.h"

namespace runtime {
class Camera;
class GameObject;
class RectTransform;
class Text;
}  // namespace runtime

namespace Main::UI {

// Keeps the menu off the level. The start button and then the card move (up or down only) to where
// they cover the least of the level's ropes, rope obstacles, boxes, end points, enemies (at every
// place the start shuffle may put them) and the runner, never the runner, the top bar or the banner
// where any place avoids them: the lowest such place, so START stays near the thumb and the card
// sits right above it when there is room. Where no place leaves the whole card clear, the card
// turns compact (the level's number and the hint) if that covers less. So the first screen shows
// what the menu's hint talks about, whatever the level, the framing and the screen's shape, and the
// same level on the same screen gets the same menu on every load. Placed again only when the level,
// the screen, the camera or the ropes' place on screen change.
class ClearOfLevel : public runtime::Component {
public:
    // A screen rectangle in pixels, origin top left.
    struct Box {
        glm::vec2 min{0.f};
        glm::vec2 max{0.f};
    };

    // Words the compact card's title with the level's number.
    void Start() override;
    // Places the start button, then the card, when what they keep clear of has changed.
    void LateUpdate() override;
    // Where the level's rope obstacles, boxes, end points, enemies (at each start place) and the
    // runner appear on the screen through the camera (parts behind it are left out), the runner
    // last; the ropes are RopesInView.
    static std::vector<Box> KeptInView(const runtime::Camera& camera);
    // Where each rope appears on the screen through the camera.
    static std::vector<Box> RopesInView(const runtime::Camera& camera);

    // True when the card shows the level's number: its markers, or the compact card's title.
    bool ShowsLevelNumber() const;
    // The screen boxes of the start button's parts and of the card.
    std::vector<Box> MenuBoxes() const;

    void VisitFields(runtime::FieldVisitor& v) override;

    // The start button's parts (the button and its base), placed together before the card.
    std::vector<runtime::Ref<runtime::RectTransform>> _startButton;
    // The card's hint; on a level with no room for the whole card, the card shrinks to it alone.
    runtime::Ref<runtime::RectTransform> _hint;
    // What the card hides when it turns compact (the title, the level markers).
    std::vector<runtime::Ref<runtime::GameObject>> _hiddenWhenCompact;
    // The compact card's title, shown only then, worded "LEVEL 07" for the level to play.
    runtime::Ref<runtime::Text> _compactTitle;
    // The height of the compact card, in canvas units.
    float _compactHeight = 100.f;
    // The hint's place in the compact card, from its top, in canvas units.
    float _compactHintY = -50.f;
    // Canvas units left between the menu and what it keeps in view.
    float _spacing = 12.f;

private:
    // What the placement was made for; a change places the menu again.
    struct Basis {
        const void* level = nullptr;
        glm::ivec2 screen{0};
        glm::vec3 camera{0.f};
        glm::quat view{1.f, 0.f, 0.f, 0.f};
        std::vector<glm::ivec4> ropes;
        bool operator==(const Basis&) const = default;
    };

    void Place(const std::vector<Box>& ropes);

    Basis m_Basis;
    std::vector<Box> m_Kept;
    bool m_Measured = false;
    float m_FullHeight = 0.f;
    float m_HintY = 0.f;
};

}  // namespace Main::UI
