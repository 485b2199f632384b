#include "runtime/input/Input.h"

#include <SDL_keycode.h>

namespace runtime {

static_assert(Input::kKeyEscape == SDLK_ESCAPE && Input::kKeyBack == SDLK_AC_BACK, "the SDL key codes");


namespace {
struct InputState {
    bool down = false;
    bool held = false;
    bool up = false;
    bool canceled = false;
    glm::vec2 position{0.f, 0.f};
    std::unordered_set<int> keys;
    std::unordered_set<int> keysDown;
};

InputState& State() {
    static InputState s_State;
    return s_State;
}
}  // namespace

bool Input::GetMouseButtonDown(int button) { return button == 0 && State().down; }
bool Input::GetMouseButton(int button) { return button == 0 && State().held; }
bool Input::GetMouseButtonUp(int button) { return button == 0 && State().up; }
bool Input::PressCanceled() { return State().canceled; }
glm::vec2 Input::MousePosition() { return State().position; }
bool Input::GetKey(int key) { return State().keys.count(key) > 0; }
bool Input::GetKeyDown(int key) { return State().keysDown.count(key) > 0; }

void Input::PointerDown(glm::vec2 position) {
    InputState& state = State();
    state.down = true;
    state.held = true;
    state.position = position;
}

void Input::PointerMove(glm::vec2 position) { State().position = position; }

void Input::PointerUp(glm::vec2 position) {
    InputState& state = State();
    // A press and release inside one frame keep both edges; the button reads as held no longer.
    state.up = true;
    state.held = false;
    state.position = position;
}

void Input::PointerCancel() {
    InputState& state = State();
    if (!state.held) return;
    state.held = false;
    // A press that began this frame is withdrawn before anyone acts on it.
    state.down = false;
    state.canceled = true;
}

void Input::Key(int key, bool down) {
    InputState& state = State();
    if (down) {
        if (state.keys.insert(key).second) state.keysDown.insert(key);
    } else {
        state.keys.erase(key);
    }
}

void Input::EndFrame() {
    InputState& state = State();
    state.down = false;
    state.up = false;
    state.canceled = false;
    state.keysDown.clear();
}

void Input::Reset() { State() = InputState{}; }

}  // namespace runtime
