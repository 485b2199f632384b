/*
 * Holds the engine's clock state in static members that the header's getters read. BeginFrame
 * moves the scaled and unscaled clocks on together, while SetFixedStep sets the flag that makes
 * DeltaTime() report the fixed step.
 */
#include "runtime/time/Time.h"

namespace runtime {

double Time::s_Time = 0.0;
double Time::s_DeltaTime = 0.0;
double Time::s_UnscaledTime = 0.0;
double Time::s_UnscaledDeltaTime = 0.0;
double Time::s_FixedTime = 0.0;
float Time::s_TimeScale = 1.f;
float Time::s_FixedDeltaTime = 0.02f;
long Time::s_FrameCount = 0;
bool Time::s_InFixedStep = false;

void Time::Reset() {
    s_Time = s_DeltaTime = s_UnscaledTime = s_UnscaledDeltaTime = s_FixedTime = 0.0;
    s_TimeScale = 1.f;
    s_FixedDeltaTime = 0.02f;
    s_FrameCount = 0;
    s_InFixedStep = false;
}

double Time::BeginFrame(double unscaledDelta) {
    s_UnscaledDeltaTime = unscaledDelta;
    s_UnscaledTime += unscaledDelta;
    // The scale is read here: 0.02 s at scale 0.5 advances game time by 0.01 s, and a later
    // SetTimeScale counts from the next call.
    s_DeltaTime = unscaledDelta * s_TimeScale;
    s_Time += s_DeltaTime;
    ++s_FrameCount;
    return s_DeltaTime;
}

void Time::SetFixedStep(bool inside, double fixedTime) {
    s_InFixedStep = inside;
    s_FixedTime = fixedTime;
}

}  // namespace runtime
