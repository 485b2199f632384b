/*
 * Checks sound and vibration without hardware. Clips are synthesised from tone segments and
 * inspected sample by sample, the audio system is watched through a device that records what it is
 * given, and haptic pulses are followed by their request count.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "runtime/app/Engine.h"
#include "runtime/audio/AudioSystem.h"
#include "runtime/audio/NullAudioDevice.h"
#include "runtime/audio/SoundSynth.h"
#include "runtime/haptics/Haptics.h"

namespace {

using runtime::AudioSystem;
using runtime::NullAudioDevice;
using runtime::SoundSynth;
using runtime::Tone;

// Segments follow each other.
TEST(SoundSynthTest, SegmentsInRangeSilentAtBothEnds) {
    auto clip = SoundSynth::Make("chime", {{440.f, 440.f, 0.1f, 0.9f, Tone::Wave::Square},
                                           {880.f, 220.f, 0.05f, 2.f, Tone::Wave::Noise}});
    EXPECT_EQ(clip.name, "chime");
    // At 44100 samples a second, 0.1 s gives 4410 and 0.05 s gives 2205.
    EXPECT_EQ(clip.samples.size(), 4410u + 2205u);
    EXPECT_NEAR(clip.Seconds(), 0.15f, 1e-4f);
    float loudest = 0.f;
    for (float sample : clip.samples) loudest = std::max(loudest, std::fabs(sample));
    EXPECT_LE(loudest, 1.f) << "an over-loud segment is clipped, never out of range";
    EXPECT_GT(loudest, 0.3f);
    EXPECT_EQ(clip.samples.front(), 0.f) << "attack from silence: no click";
    EXPECT_NEAR(clip.samples.back(), 0.f, 0.01f);
    // A segment of zero length is accepted and adds no samples.
    EXPECT_TRUE(SoundSynth::Make("empty", {{440.f, 440.f, 0.f}}).samples.empty());
}

// Muting silences at once.
TEST(AudioSystemTest, HeadlessRecordsWhatWouldPlay) {
    runtime::Engine engine;
    AudioSystem* audio = AudioSystem::Get();
    ASSERT_NE(audio, nullptr);
    EXPECT_EQ(audio, &AudioSystem::Of(engine)) << "one audio per engine";
    auto* device = dynamic_cast<NullAudioDevice*>(&audio->Device());
    ASSERT_NE(device, nullptr) << "headless runs touch no sound card";

    auto tap = SoundSynth::Make("tap", {{900.f, 700.f, 0.05f}});
    audio->Play(tap);
    audio->SetMuted(true);
    EXPECT_EQ(device->Stops(), 1) << "what is playing stops when muted";
    // Played while muted, so it must not reach the device: the list at the end has one tap, not
    // two.
    audio->Play(tap);
    audio->SetMuted(true);
    EXPECT_EQ(device->Stops(), 1) << "muting twice stops once";
    audio->SetMuted(false);
    audio->Play(SoundSynth::Make("win", {{523.f, 523.f, 0.1f}}));
    EXPECT_EQ(device->Played(), (std::vector<std::string>{"tap", "win"}));
}

TEST(HapticsTest, NoDevicePulsesAreOnlyCounted) {
    runtime::Engine engine;
    // The counter is static and other tests may have raised it, so only the difference is checked.
    const int before = runtime::Haptics::Requests();
    EXPECT_FALSE(runtime::Haptics::Pulse(0.5f, 80));
    // A strength above 1 is counted like any other request.
    EXPECT_FALSE(runtime::Haptics::Pulse(2.f, 80));
    EXPECT_EQ(runtime::Haptics::Requests(), before + 2);
    // Shutting down does not reset the count.
    runtime::Haptics::Shutdown();
    EXPECT_EQ(runtime::Haptics::Requests(), before + 2);
}

}  // namespace
