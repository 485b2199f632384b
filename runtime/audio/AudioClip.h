#pragma once

#include <string>
#include <vector>

namespace runtime {

// A short mono sound held in memory: float samples in [-1, 1] at a sample rate.
struct AudioClip {
    // The name the clip is played and reported by.
    std::string name;
    // Mono samples.
    std::vector<float> samples;
    // Samples per second.
    int sampleRate = 44100;

    // Length in seconds.
    float Seconds() const { return sampleRate > 0 ? static_cast<float>(samples.size()) / sampleRate : 0.f; }
};

}  // namespace runtime
