#pragma once

namespace Main::UI {

// One switch for the game's visual effects (particles, flashes, camera shake, pulses, panel
// fades), on by default; measurements compare frames with them and without. Sounds and
// vibration follow the player's own switches, not this one.
class VisualEffects {
public:
    static bool Enabled() { return s_Enabled; }
    // Turns the visual effects on or off for the rest of the process.
    static void SetEnabled(bool enabled) { s_Enabled = enabled; }

private:
    static inline bool s_Enabled = true;
};

}  // namespace Main::UI
