#pragma once

namespace runtime {

// The engine clocks: scaled game time, unscaled real time, time scale and the fixed step.
class Time {
public:
    // Scaled seconds since the start of the run.
    static float GetTime() { return static_cast<float>(s_Time); }
    // Scaled seconds since the start, in double precision.
    static double GetTimeAsDouble() { return s_Time; }
    // Scaled seconds of the current frame (the fixed step inside fixed-step callbacks).
    static float DeltaTime() { return s_InFixedStep ? s_FixedDeltaTime : static_cast<float>(s_DeltaTime); }
    // Unscaled seconds since the start of the run.
    static float UnscaledTime() { return static_cast<float>(s_UnscaledTime); }
    // Unscaled seconds since the start, in double precision.
    static double UnscaledTimeAsDouble() { return s_UnscaledTime; }
    // Unscaled seconds of the current frame.
    static float UnscaledDeltaTime() { return static_cast<float>(s_UnscaledDeltaTime); }
    // Real seconds since the application started (the start-of-application clock).
    static float RealtimeSinceStartup() { return static_cast<float>(s_UnscaledTime); }
    // Game time multiplier; 0 pauses scaled time.
    static float TimeScale() { return s_TimeScale; }
    // Sets the time scale (negative values are taken as 0).
    static void SetTimeScale(float scale) { s_TimeScale = scale < 0.f ? 0.f : scale; }
    // Seconds of one fixed step (0.02 by default).
    static float FixedDeltaTime() { return s_FixedDeltaTime; }
    // Sets the fixed step; values at or below 0 are refused.
    static void SetFixedDeltaTime(float step) {
        if (step > 0.f) s_FixedDeltaTime = step;
    }
    // Scaled time of the current fixed step.
    static float FixedTime() { return static_cast<float>(s_FixedTime); }
    // Frames since the start of the run.
    static long FrameCount() { return s_FrameCount; }
    // True inside fixed-step callbacks.
    static bool InFixedStep() { return s_InFixedStep; }

    // Resets every clock to the start of a run.
    static void Reset();
    // Advances the clocks by one frame of unscaled seconds; returns the scaled delta.
    static double BeginFrame(double unscaledDelta);
    // Enters or leaves a fixed step at the given fixed time.
    static void SetFixedStep(bool inside, double fixedTime);

private:
    static double s_Time;
    static double s_DeltaTime;
    static double s_UnscaledTime;
    static double s_UnscaledDeltaTime;
    static double s_FixedTime;
    static float s_TimeScale;
    static float s_FixedDeltaTime;
    static long s_FrameCount;
    static bool s_InFixedStep;
};

}  // namespace runtime
