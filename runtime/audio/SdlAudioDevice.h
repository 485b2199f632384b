#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "runtime/audio/IAudioDevice.h"

namespace runtime {

// The sound card through SDL audio: a small mixer of the clips playing, fed from SDL's callback.
class SdlAudioDevice : public IAudioDevice {
public:
    // Opens the default output; null when SDL runs offscreen or has no usable audio driver or device
    // (the last two logged once with the reason).
    static std::unique_ptr<SdlAudioDevice> Open();
    ~SdlAudioDevice() override;

    void Play(const AudioClip& clip) override;
    void StopAll() override;
    void SetPaused(bool paused) override;
    int SampleRate() const override { return m_SampleRate; }

private:
    struct Voice {
        std::shared_ptr<const std::vector<float>> samples;
        size_t position = 0;
    };

    SdlAudioDevice() = default;
    static void Callback(void* user, uint8_t* stream, int length);
    void Mix(float* out, int count);

    uint32_t m_Device = 0;
    int m_SampleRate = 44100;
    bool m_OwnsSubsystem = false;
    std::vector<Voice> m_Voices;
};

}  // namespace runtime
