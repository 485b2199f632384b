#pragma once

#include "runtime/audio/AudioClip.h"

namespace runtime {

// Where clips are played: the sound card, or nothing at all.
class IAudioDevice {
public:
    virtual ~IAudioDevice() = default;
    // Starts a clip, mixed over the clips already playing.
    virtual void Play(const AudioClip& clip) = 0;
    // Silences everything playing now.
    virtual void StopAll() = 0;
    // Stops (true) or restarts (false) the output while the application is in the background.
    virtual void SetPaused(bool paused) = 0;
    // Sample rate clips should be made at.
    virtual int SampleRate() const = 0;
};

}  // namespace runtime
