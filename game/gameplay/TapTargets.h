#pragma once

#include <glm/vec2.hpp>
#include <vector>

namespace runtime {
class Camera;
class GameObject;
}  // namespace runtime

// A finger is wider than most of what the level lets the player move, and a far-off anchor
// shrinks to a few pixels on a tall screen. So every tappable object of the level (rope obstacles,
// boxes, end points) takes taps in a screen area of its own: the screen box of its collider grown
// about its centre to a minimum size, and for a rope obstacle also a band of that width along the
// ropes it holds, so that tapping the rope selects its anchor. A tap goes to the object whose area
// holds it and whose nearest piece (its centre, a point of its rope) is nearest the tap.
class TapTargets {
public:
    // A screen rectangle in pixels, origin top left.
    struct Box {
        glm::vec2 min{0.f};
        glm::vec2 max{0.f};

        bool Contains(glm::vec2 point) const {
            return point.x >= min.x && point.y >= min.y && point.x <= max.x && point.y <= max.y;
        }
        glm::vec2 Size() const { return max - min; }
    };

    // One tappable object as the camera shows it.
    struct Target {
        runtime::GameObject* object = nullptr;
        // The screen point of its collider's centre.
        glm::vec2 centre{0.f};
        // Its collider's screen box as drawn, before growing.
        Box collider;
        // Its collider's screen box grown to the minimum size about the centre.
        Box area;
        // The points of the ropes it holds, each taking taps in a square of the minimum size.
        std::vector<glm::vec2> rope;
        float minimum = 0.f;

        // True when a tap at the point lands in this target's area or along its rope.
        bool Holds(glm::vec2 point) const;
        // Screen distance from the point to the nearest of its centre and its rope points.
        float Distance(glm::vec2 point) const;
    };

    // Every tappable object of the current level in front of the camera, with areas at least
    // minimum pixels across.
    static std::vector<Target> Find(const runtime::Camera& camera, float minimum);
    // The object a tap at the screen point selects, or null when no area holds it.
    static runtime::GameObject* Pick(const std::vector<Target>& targets, glm::vec2 point);
};
