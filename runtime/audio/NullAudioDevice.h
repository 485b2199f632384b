#pragma once

#include <string>
#include <vector>

#include "runtime/audio/IAudioDevice.h"

namespace runtime {

// The device of headless runs and machines without sound: plays nothing but keeps the names of
// the clips it was given, so tests can check what would have been heard.
class NullAudioDevice : public IAudioDevice {
public:
    void Play(const AudioClip& clip) override { m_Played.push_back(clip.name); }
    void StopAll() override { ++m_Stops; }
    void SetPaused(bool paused) override { m_Paused = paused; }
    int SampleRate() const override { return 44100; }

    // Names of the clips played, in order.
    const std::vector<std::string>& Played() const { return m_Played; }
    // How many times everything was silenced.
    int Stops() const { return m_Stops; }
    // True while the output is paused.
    bool Paused() const { return m_Paused; }
    // Forgets the clips played so far.
    void ClearPlayed() { m_Played.clear(); }

private:
    std::vector<std::string> m_Played;
    int m_Stops = 0;
    bool m_Paused = false;
};

}  // namespace runtime
