#pragma once

#include <string>
#include <vector>

#include "runtime/audio/AudioClip.h"

namespace runtime {

// One segment of a generated sound: a pitch glide with a short attack and a decay.
struct Tone {
    enum class Wave { Sine, Square, Triangle, Noise };
    float fromHz = 440.f;
    float toHz = 440.f;
    float seconds = 0.1f;
    float volume = 0.5f;
    Wave wave = Wave::Sine;
};

// Makes small sound effects from tone segments played one after another, so the game ships no
// sound files.
class SoundSynth {
public:
    // A clip of the segments in order.
    static AudioClip Make(const std::string& name, const std::vector<Tone>& tones, int sampleRate = 44100);
};

}  // namespace runtime
