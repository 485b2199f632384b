#pragma once

namespace Engine {

// The level clock and the game's pause controls over the engine clocks.
class Timer {
public:
    // The time scale a resume returns to; 1 after Initialize.
    static float defaultScale;
    // The game clock (scaled seconds) when Initialize last ran.
    static float StartLevelTime;

    // Seconds of game time since Initialize.
    static float LevelTime();
    // Restarts the level clock, resets the time scale to 1 and keeps the screen awake.
    static void Initialize();
    // Stops game time.
    static void PauseGame();
    // Slows game time almost to a stop.
    static void PauseSlow();
    // Sets the time scale and a physics step of scale x 0.02 seconds.
    static void SetTimeScale(float scale);
    // Returns to defaultScale, with the physics step that goes with it.
    static void ContinueGame();

    // The physics step at time scale 1.
    static constexpr float kBaseFixedStep = 0.02f;
};

}  // namespace Engine
