/*
 * Plays rumble pulses on the first SDL haptic device, which is opened at the first pulse and not
 * at start. One static state holds the device, whether opening was tried, and the request count,
 * and Shutdown resets all but the count, so a later pulse tries again.
 */
#include "runtime/haptics/Haptics.h"

#include <SDL.h>

#include <algorithm>

#include "runtime/app/Engine.h"

namespace runtime {

namespace {

struct HapticState {
    SDL_Haptic* device = nullptr;
    bool tried = false;
    bool ownsSubsystem = false;
    int requests = 0;
};

HapticState& State() {
    static HapticState s_State;
    return s_State;
}

SDL_Haptic* Device() {
    HapticState& state = State();
    // A failed attempt is remembered too, so later pulses do not probe the hardware again.
    if (state.tried) return state.device;
    state.tried = true;
    // Headless runs touch no hardware at all.
    Engine* engine = Engine::Current();
    if (engine == nullptr || engine->Config().headless) return nullptr;
    if (SDL_WasInit(SDL_INIT_HAPTIC) == 0) {
        if (SDL_InitSubSystem(SDL_INIT_HAPTIC) != 0) return nullptr;
        state.ownsSubsystem = true;
    }
    if (SDL_NumHaptics() < 1) return nullptr;
    state.device = SDL_HapticOpen(0);
    if (state.device != nullptr && SDL_HapticRumbleInit(state.device) != 0) {
        SDL_HapticClose(state.device);
        state.device = nullptr;
    }
    return state.device;
}

}  // namespace

bool Haptics::Pulse(float strength, unsigned milliseconds) {
    ++State().requests;
    SDL_Haptic* device = Device();
    if (device == nullptr) return false;
    return SDL_HapticRumblePlay(device, std::clamp(strength, 0.f, 1.f), milliseconds) == 0;
}

int Haptics::Requests() {
    return State().requests;
}

void Haptics::Shutdown() {
    HapticState& state = State();
    if (state.device != nullptr) SDL_HapticClose(state.device);
    // Quit only if this code started the subsystem, and after the device is closed.
    if (state.ownsSubsystem) SDL_QuitSubSystem(SDL_INIT_HAPTIC);
    const int requests = state.requests;
    state = HapticState{};
    state.requests = requests;
}

}  // namespace runtime
