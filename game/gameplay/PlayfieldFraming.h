#pragma once

#include <glm/gtc/quaternion.hpp>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <optional>
#include <vector>

#include "runtime/components/Component.h"
#include "runtime/scene/Object.h"

namespace runtime {
class Canvas;
class VirtualCamera;
}  // namespace runtime
namespace Main::Level {
class Level;
}

// Frames the level for the screen it is played on. Phones range from 4:3 to 21:9, and the one
// fixed camera the levels were made with hid an enemy, a rope obstacle, a box or an end point (or
// put it under the top bar) in 17 of the 21 levels at 1080x1920 and in all of them at 1080x2400;
// widening the field of view to keep the 9:16 width would still miss what 9:16 misses. So each
// level's own bounds are fitted: keeping its authored rotation and field of view (the same
// perspective on every screen), the level view's camera stands as close as it can while the whole
// playfield (path, rope obstacles and their posts, boxes and end points, every enemy where it
// starts) shows inside the screen, a margin in from the edges and clear of the top bar and the ad
// banner. Tall screens are bound by the playfield's width and see it from farther back, wide ones
// by its depth. A 9:16 or taller screen would leave the playfield a band across its middle, the far
// targets small: there the view may also look down more steeply (up to _steeperBy degrees),
// taking the pitch whose smallest tap target shows largest. What is framed never changes between
// attempts (the enemies count at every place the shuffle may put them), so the same level on the
// same screen looks the same on every load. Placed when a level appears and again when the screen
// size changes, never while the level is played on the same screen.
class PlayfieldFraming : public runtime::Component {
public:
    void LateUpdate() override;
    void VisitFields(runtime::FieldVisitor& v) override;

    // Places the view for the current level and screen now (nothing without a level or view).
    void Frame();

    // The virtual camera of the level view (the "Default" view).
    runtime::Ref<runtime::VirtualCamera> _view;
    // The canvas whose units the margin is in.
    runtime::Ref<runtime::Canvas> _canvas;
    // Room left between the playfield and the screen's edges and strips, in canvas units.
    float _margin = 30.f;
    // How many degrees more steeply than authored the view may look down on 9:16 and taller screens.
    float _steeperBy = 16.f;

private:
    // The smallest side, in pixels, of any tap target's collider seen from a view placement.
    float SmallestTarget(const glm::vec3& position, const glm::quat& rotation, float fieldOfView, float width,
                         float height) const;

    runtime::Ref<Main::Level::Level> m_Level;
    std::vector<glm::vec3> m_Points;
    // The collider corners of each tap target, for measuring how large it shows.
    std::vector<std::vector<glm::vec3>> m_Targets;
    std::optional<glm::quat> m_Authored;
    glm::ivec2 m_FramedFor{0, 0};
};
