#include "engine/core/Timer.h"

#include "runtime/app/Application.h"
#include "runtime/time/Time.h"

namespace Engine {

float Timer::defaultScale = 1.f;
float Timer::StartLevelTime = 0.f;

float Timer::LevelTime() {
    return runtime::Time::GetTime() - StartLevelTime;
}

void Timer::Initialize() {
    StartLevelTime = runtime::Time::GetTime();
    runtime::Time::SetTimeScale(1.f);
    defaultScale = 1.f;
    runtime::Application::SetSleepTimeout(-1);
}

void Timer::PauseGame() {
    // A zero physics step is refused by the engine clock (it would never advance); at time scale
    // 0 no fixed step runs anyway, so the step is left as it is.
    runtime::Time::SetTimeScale(0.f);
    runtime::Time::SetFixedDeltaTime(0.f);
}

void Timer::PauseSlow() {
    runtime::Time::SetTimeScale(0.0001f);
    runtime::Time::SetFixedDeltaTime(0.000002f);
}

void Timer::SetTimeScale(float scale) {
    runtime::Time::SetTimeScale(scale);
    runtime::Time::SetFixedDeltaTime(scale * kBaseFixedStep);
}

void Timer::ContinueGame() {
    // Bring the physics step back with the scale: after PauseSlow a 2 microsecond step would
    // otherwise make the physics run at the frame's step cap for the rest of the level.
    SetTimeScale(defaultScale);
}

}  // namespace Engine
