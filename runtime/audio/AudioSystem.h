#pragma once

#include <memory>
#include <string>

#include "runtime/app/Subsystem.h"

namespace runtime {

class Engine;
class IAudioDevice;
struct AudioClip;

// The engine's sound output: plays clips on its device unless muted. Headless engines get a
// device that plays nothing and records the clips, windowed ones SDL audio when there is a card.
class AudioSystem : public Subsystem {
public:
    explicit AudioSystem(std::unique_ptr<IAudioDevice> device);
    ~AudioSystem() override;

    // The audio of the current engine, made on first use; null when no engine runs.
    static AudioSystem* Get();
    // The audio of an engine, made on first use.
    static AudioSystem& Of(Engine& engine);

    // Plays a clip now; nothing while muted or in the background.
    void Play(const AudioClip& clip);
    // Muting silences what is playing at once; unmuting lets the next clips through.
    void SetMuted(bool muted);
    bool IsMuted() const { return m_Muted; }
    // In the background the device stops and what was playing is dropped, not resumed later.
    void ApplicationPause(bool paused) override;
    bool IsPaused() const { return m_Paused; }
    // The output device.
    IAudioDevice& Device() { return *m_Device; }

private:
    std::unique_ptr<IAudioDevice> m_Device;
    bool m_Muted = false;
    bool m_Paused = false;
};

}  // namespace runtime
