/*
 * Mixes mono float clips into the stream SDL asks for. Play and StopAll edit the voice list on the
 * caller's thread, while SDL runs Callback, and through it Mix, on its audio thread. SDL holds the
 * device lock during the callback, so code outside it must take that lock before touching
 * m_Voices. Open returns either a running device or null.
 */
#include "runtime/audio/SdlAudioDevice.h"

#include <SDL.h>

#include <algorithm>
#include <cstring>

#include "runtime/audio/AlsaErrors.h"
#include "runtime/log/Log.h"

namespace runtime {

namespace {
// Enough voices for a burst of taps and kills; the oldest gives way beyond that.
constexpr size_t kMaxVoices = 8;
}  // namespace

std::unique_ptr<SdlAudioDevice> SdlAudioDevice::Open() {
    // Offscreen runs make screenshots on machines without a display, and so without speakers.
    const char* video = SDL_GetCurrentVideoDriver();
    if (video != nullptr && std::strcmp(video, "offscreen") == 0) return nullptr;
    SilenceAlsaErrors();
    std::unique_ptr<SdlAudioDevice> device(new SdlAudioDevice());
    if (SDL_WasInit(SDL_INIT_AUDIO) == 0) {
        if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
            const char* driver = SDL_getenv("SDL_AUDIODRIVER");
            std::string named = driver != nullptr && *driver != '\0' ? std::string(" '") + driver + "'" : "";
            Log::Info("Audio: cannot start the audio driver" + named + " (" + SDL_GetError() + "), sound is off");
            return nullptr;
        }
        device->m_OwnsSubsystem = true;
    }
    SDL_AudioSpec wanted{};
    wanted.freq = 44100;
    wanted.format = AUDIO_F32SYS;
    wanted.channels = 1;
    wanted.samples = 512;
    wanted.callback = &SdlAudioDevice::Callback;
    // SDL keeps this raw pointer; returning the unique_ptr moves ownership but not the object, so
    // it stays valid until the destructor closes the device.
    wanted.userdata = device.get();
    SDL_AudioSpec got{};
    // The last 0 allows no format changes: SDL converts for the hardware itself, so Mix can rely
    // on mono floats.
    device->m_Device = SDL_OpenAudioDevice(nullptr, 0, &wanted, &got, 0);
    if (device->m_Device == 0) {
        Log::Info(std::string("Audio: no output device (") + SDL_GetError() + "), sound is off");
        if (device->m_OwnsSubsystem) SDL_QuitSubSystem(SDL_INIT_AUDIO);
        // The destructor runs on this return; clearing the flag keeps it from quitting the
        // subsystem a second time.
        device->m_OwnsSubsystem = false;
        return nullptr;
    }
    device->m_SampleRate = got.freq;
    // SDL opens devices paused, so without this the callback would not run.
    SDL_PauseAudioDevice(device->m_Device, 0);
    return device;
}

SdlAudioDevice::~SdlAudioDevice() {
    // Closing first ends the callbacks before the voice list they read is destroyed.
    if (m_Device != 0) SDL_CloseAudioDevice(m_Device);
    if (m_OwnsSubsystem) SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

void SdlAudioDevice::Play(const AudioClip& clip) {
    if (clip.samples.empty()) return;
    // The copy is made before locking, so the audio thread does not wait for it.
    auto samples = std::make_shared<const std::vector<float>>(clip.samples);
    SDL_LockAudioDevice(m_Device);
    // Voices are appended, so the front one is the oldest: a ninth clip drops the first of eight.
    if (m_Voices.size() >= kMaxVoices) m_Voices.erase(m_Voices.begin());
    m_Voices.push_back(Voice{std::move(samples), 0});
    SDL_UnlockAudioDevice(m_Device);
}

void SdlAudioDevice::StopAll() {
    SDL_LockAudioDevice(m_Device);
    m_Voices.clear();
    SDL_UnlockAudioDevice(m_Device);
}

void SdlAudioDevice::SetPaused(bool paused) { SDL_PauseAudioDevice(m_Device, paused ? 1 : 0); }

void SdlAudioDevice::Callback(void* user, uint8_t* stream, int length) {
    // SDL gives the length in bytes: 2048 bytes are 512 samples.
    static_cast<SdlAudioDevice*>(user)->Mix(reinterpret_cast<float*>(stream),
                                            length / static_cast<int>(sizeof(float)));
}

void SdlAudioDevice::Mix(float* out, int count) {
    // SDL does not clear the buffer, and the voices below only add to it.
    std::memset(out, 0, sizeof(float) * static_cast<size_t>(count));
    for (Voice& voice : m_Voices) {
        const std::vector<float>& samples = *voice.samples;
        for (int i = 0; i < count && voice.position < samples.size(); ++i, ++voice.position)
            out[i] += samples[voice.position];
    }
    // Clamped after all voices are summed: 0.8 + 0.7 gives 1.5, which is written as 1.
    for (int i = 0; i < count; ++i) out[i] = std::clamp(out[i], -1.f, 1.f);
    std::erase_if(m_Voices, [](const Voice& voice) { return voice.position >= voice.samples->size(); });
}

}  // namespace runtime
