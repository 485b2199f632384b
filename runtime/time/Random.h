#pragma once

#include <cstdint>

namespace runtime {

// The one seedable random generator every random draw of the game comes from.
class Random {
public:
    // Restarts the sequence from a seed. Until the first call the sequence is a fixed one, so
    // code that never seeds (tests, tools) runs the same every time.
    static void InitState(uint64_t seed);
    // A seed from the system's entropy source, different from launch to launch.
    static uint64_t EntropySeed();
    // Integer in [min, max); min when max <= min.
    static int Range(int min, int max);
    // Float in [min, max].
    static float Range(float min, float max);
    // Float in [0, 1].
    static float Value();
    // A seed for cosmetic randomness (particles, camera shake), from a side stream that InitState
    // seeds with the same seed: a run replays its effects exactly, and drawing them leaves the
    // sequence the game plays by untouched, so effects never change a level's outcome.
    static uint64_t EffectSeed();
    // A float in [0, 1) from a small stream of one's own (splitmix64), advancing its state: the
    // same numbers on every platform, for effects that carry their own sequence.
    static float NextUnit(uint64_t& state);
};

}  // namespace runtime
