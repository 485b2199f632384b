/*
 * Sends clips to one owned device and gates them by two separate flags, muted and paused. Of finds
 * the engine's system or creates and registers it, and Get goes through Of for the current engine.
 * The constructor puts a silent device in place of a null one, so the other methods use m_Device
 * unchecked.
 */
#include "runtime/audio/AudioSystem.h"

#include "runtime/app/Engine.h"
#include "runtime/audio/AudioClip.h"
#include "runtime/audio/NullAudioDevice.h"
#include "runtime/audio/SdlAudioDevice.h"

namespace runtime {

AudioSystem::AudioSystem(std::unique_ptr<IAudioDevice> device)
    : m_Device(device ? std::move(device) : std::make_unique<NullAudioDevice>()) {}

AudioSystem::~AudioSystem() = default;

AudioSystem* AudioSystem::Get() {
    Engine* engine = Engine::Current();
    return engine ? &Of(*engine) : nullptr;
}

AudioSystem& AudioSystem::Of(Engine& engine) {
    if (auto* existing = engine.GetSubsystem<AudioSystem>()) return *existing;
    std::unique_ptr<IAudioDevice> device;
    if (!engine.Config().headless) device = SdlAudioDevice::Open();
    auto system = std::make_shared<AudioSystem>(std::move(device));
    AudioSystem& result = *system;
    // An engine already paused at first use passes its state on here, before the system can be
    // asked to play.
    if (engine.IsPaused()) result.ApplicationPause(true);
    engine.AddSubsystem(std::move(system));
    return result;
}

void AudioSystem::Play(const AudioClip& clip) {
    if (m_Muted || m_Paused) return;
    m_Device->Play(clip);
}

void AudioSystem::ApplicationPause(bool paused) {
    if (paused == m_Paused) return;
    m_Paused = paused;
    if (paused) m_Device->StopAll();
    m_Device->SetPaused(paused);
}

void AudioSystem::SetMuted(bool muted) {
    if (muted && !m_Muted) m_Device->StopAll();
    m_Muted = muted;
}

}  // namespace runtime
