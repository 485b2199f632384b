#pragma once

namespace runtime {
class GameObject;
}

namespace Main::UI {

// A hit that shows: every mesh of an object turns white for a moment, then each gets back the
// material it had when the flash began (unless something else changed it meanwhile).
class HitFlash {
public:
    // Flashes the object's meshes (its own and its children's) for seconds of game time.
    static void Flash(runtime::GameObject& object, float seconds);
};

}  // namespace Main::UI
