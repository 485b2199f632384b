#pragma once

namespace Main::UI {

// While a panel comes or goes, the interface under the player's finger is changing: presses on it
// are dropped for the panel's transition time, so that a tap meant for what was there does not
// land on what replaces it.
class PanelTransition {
public:
    // Seconds a panel's show or hide holds presses off unless its scene sets another time.
    static constexpr float kDefaultSeconds = 0.25f;
    // Drops presses on the interface for that many seconds (nothing without an event system).
    static void Begin(float seconds);
};

}  // namespace Main::UI
