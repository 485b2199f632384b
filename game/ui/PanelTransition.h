#pragma once

namespace runtime {
class GameObject;
}

namespace Main::UI {

// While a panel comes or goes, the interface under the player's finger is changing: presses on it
// are dropped for the panel's transition time, so that a tap meant for what was there does not
// land on what replaces it. The panel fades in or out over that same time.
class PanelTransition {
public:
    // Seconds a panel's show or hide holds presses off unless its scene sets another time.
    static constexpr float kDefaultSeconds = 0.25f;
    // Scale a panel grows from as it comes in, unless its scene sets another.
    static constexpr float kDefaultShowScale = 0.9f;
    // Drops presses on the interface for that many seconds (nothing without an event system).
    static void Begin(float seconds);
    // Holds presses off, switches the panel's object (if any) on and fades it in, growing from
    // showScale.
    static void Show(runtime::GameObject* panel, float seconds, float showScale = kDefaultShowScale);
    // Fades a part of a panel being shown in as well, growing from showScale (nothing for none).
    static void Grow(runtime::GameObject* part, float seconds, float showScale);
    // Holds presses off and switches the panel's object (if any) off, its last look fading out on
    // screen.
    static void Hide(runtime::GameObject* panel, float seconds);
};

}  // namespace Main::UI
