/*
 * Renders tone segments one after another into a single sample buffer. For each sample Make glides
 * the frequency, advances a phase counted in cycles, and scales the result of Wave by volume and
 * envelope. The noise state runs on across segments but starts from a fixed value in each call, so
 * equal input gives equal samples.
 */
#include "runtime/audio/SoundSynth.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace runtime {

namespace {

constexpr float kTwoPi = 6.28318530718f;

float Wave(Tone::Wave wave, float phase, uint32_t& noise) {
    switch (wave) {
        case Tone::Wave::Square:
            return phase < 0.5f ? 1.f : -1.f;
        case Tone::Wave::Triangle:
            // Phase 0 gives 1, 0.5 gives -1, and near 1 it is back at 1.
            return 4.f * std::fabs(phase - 0.5f) - 1.f;
        case Tone::Wave::Noise:
            noise = noise * 1664525u + 1013904223u;
            // The top 24 bits divided by 2^23 span 0 to just under 2, so the result lies in [-1,
            // 1).
            return static_cast<float>(noise >> 8) / static_cast<float>(1u << 23) - 1.f;
        case Tone::Wave::Sine:
            break;
    }
    return std::sin(kTwoPi * phase);
}

}  // namespace

AudioClip SoundSynth::Make(const std::string& name, const std::vector<Tone>& tones, int sampleRate) {
    AudioClip clip;
    clip.name = name;
    clip.sampleRate = sampleRate;
    uint32_t noise = 22222u;
    for (const Tone& tone : tones) {
        const int count = std::max(0, static_cast<int>(tone.seconds * sampleRate));
        // A few milliseconds of attack and release keep segment joins free of clicks.
        const int edge = std::max(1, std::min(count / 4, sampleRate / 200));
        float phase = 0.f;
        for (int i = 0; i < count; ++i) {
            const float t = count > 1 ? static_cast<float>(i) / (count - 1) : 0.f;
            const float hz = tone.fromHz + (tone.toHz - tone.fromHz) * t;
            // Summing steps keeps the wave continuous while hz changes; computing phase from i and
            // the current hz would bend the glide.
            phase += hz / sampleRate;
            phase -= std::floor(phase);
            float envelope = (1.f - t) * 0.7f + 0.3f;
            if (i < edge) envelope *= static_cast<float>(i) / edge;
            if (count - i < edge) envelope *= static_cast<float>(count - i) / edge;
            clip.samples.push_back(
                std::clamp(Wave(tone.wave, phase, noise) * tone.volume * envelope, -1.f, 1.f));
        }
    }
    return clip;
}

}  // namespace runtime
