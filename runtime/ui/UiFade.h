#pragma once

#include <memory>

namespace runtime {

class GameObject;
class Tween;

// Short transitions of parts of the interface on real time: a part comes in by fading from
// nothing and growing from a smaller scale; a part switched off leaves its last look on screen,
// fading and shrinking; a part can swell for a moment to draw the eye. Drawing only: layout, hits
// and the objects' states are not touched.
class UiFade {
public:
    // Fades an active object in over seconds, growing from fromScale about its pivot (with a small
    // overshoot); returns the tween, or null when there is nothing to play.
    static std::shared_ptr<Tween> In(GameObject& object, float seconds, float fromScale);
    // Keeps the object's present look on screen fading out over seconds towards toScale; call it
    // right before switching the object off. A fade-in still running on it stops.
    static void Out(GameObject& object, float seconds, float toScale);
    // Swells the object's drawing by amount (0.1: a tenth) and back over seconds, about its pivot.
    static std::shared_ptr<Tween> Punch(GameObject& object, float seconds, float amount);
};

}  // namespace runtime
