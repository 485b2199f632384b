/*
 * Keeps one process-wide record of the pointer, buttons, wheel, typed text and keys, written as
 * events arrive and read by polling. Press and release edges, wheel turn and text gather until
 * EndFrame clears them, so it has to run after the frame's readers; held buttons and keys outlast
 * it. The Raw reads return the record as it is, while the game's reads of the wheel, keys, text
 * and secondary buttons come back empty when SetGuiCapture has given them to the GUI.
 */
#include "runtime/input/Input.h"

#include <SDL_keycode.h>

namespace runtime {

// Input.h spells the codes as plain numbers without including SDL, so a mismatch in a code
// compared here stops the build.
static_assert(Input::kKeyEscape == SDLK_ESCAPE && Input::kKeyBack == SDLK_AC_BACK, "the SDL key codes");
static_assert(Keys::Backspace == SDLK_BACKSPACE && Keys::Return == SDLK_RETURN && Keys::Delete == SDLK_DELETE &&
                  Keys::F2 == SDLK_F2 && Keys::F5 == SDLK_F5 && Keys::Up == SDLK_UP && Keys::KeypadEnter == SDLK_KP_ENTER &&
                  Keys::LeftCtrl == SDLK_LCTRL && Keys::RightGui == SDLK_RGUI && Keys::Letter('Z') == SDLK_z,
              "the SDL key codes");

namespace {
// down and up are edges of the current frame, held is the state now. A quick tap leaves down and
// up true with held false; a release followed by a new press leaves all three true.
struct ButtonState {
    bool down = false;
    bool held = false;
    bool up = false;
};

struct InputState {
    // The primary pointer is buttons[0].
    ButtonState buttons[3];
    bool canceled = false;
    glm::vec2 position{0.f, 0.f};
    glm::vec2 scroll{0.f, 0.f};
    std::string text;
    std::unordered_set<int> keys;
    std::unordered_set<int> keysDown;
    // The three GUI flags are not per-frame state: EndFrame leaves them, and they stand until the
    // next call that sets them.
    bool guiPointer = false;
    bool guiKeys = false;
    bool guiText = false;
};

InputState& State() {
    static InputState s_State;
    return s_State;
}

// Gives null outside 0..2, which the readers turn into false.
const ButtonState* ButtonAt(int button) {
    if (button < 0 || button > 2) return nullptr;
    return &State().buttons[button];
}

// The primary pointer stays the game's: the user interface and the taps ask the GUI layer whether a
// press landed on it.
bool Hidden(int button) { return button != 0 && State().guiPointer; }
}  // namespace

bool Input::RawMouseButtonDown(int button) { return ButtonAt(button) && ButtonAt(button)->down; }
bool Input::RawMouseButton(int button) { return ButtonAt(button) && ButtonAt(button)->held; }
bool Input::GetMouseButtonDown(int button) { return !Hidden(button) && RawMouseButtonDown(button); }
bool Input::GetMouseButton(int button) { return !Hidden(button) && RawMouseButton(button); }
bool Input::GetMouseButtonUp(int button) { return !Hidden(button) && ButtonAt(button) && ButtonAt(button)->up; }
bool Input::PressCanceled() { return State().canceled; }
glm::vec2 Input::MousePosition() { return State().position; }
glm::vec2 Input::RawMouseScrollDelta() { return State().scroll; }
glm::vec2 Input::MouseScrollDelta() { return State().guiPointer ? glm::vec2(0.f) : State().scroll; }
bool Input::RawKey(int key) { return State().keys.count(key) > 0; }
bool Input::RawKeyDown(int key) { return State().keysDown.count(key) > 0; }
bool Input::GetKey(int key) { return !State().guiKeys && RawKey(key); }
bool Input::GetKeyDown(int key) { return !State().guiKeys && RawKeyDown(key); }
// Refers to the live string, which EndFrame empties; copy it to keep the text longer.
const std::string& Input::RawInputString() { return State().text; }
std::string Input::InputString() { return State().guiKeys ? std::string() : State().text; }

void Input::SetGuiCapture(bool pointer, bool keys) {
    State().guiPointer = pointer;
    State().guiKeys = keys;
}

bool Input::GuiWantsText() { return State().guiText; }
void Input::SetGuiWantsText(bool wants) { State().guiText = wants; }

void Input::PointerDown(glm::vec2 position) {
    ButtonState& primary = State().buttons[0];
    primary.down = true;
    primary.held = true;
    State().position = position;
}

void Input::PointerMove(glm::vec2 position) { State().position = position; }

void Input::PointerUp(glm::vec2 position) {
    ButtonState& primary = State().buttons[0];
    // A press and release inside one frame keep both edges; the button reads as held no longer.
    primary.up = true;
    primary.held = false;
    State().position = position;
}

// Does not set up, so the end of the press shows only through PressCanceled and a held state that
// turns false.
void Input::PointerCancel() {
    InputState& state = State();
    ButtonState& primary = state.buttons[0];
    if (!primary.held) return;
    primary.held = false;
    // A press that began this frame is withdrawn before anyone acts on it.
    primary.down = false;
    state.canceled = true;
}

void Input::Button(int button, bool down) {
    if (button < 1 || button > 2) return;
    ButtonState& state = State().buttons[button];
    if (down) {
        // A repeated press while held makes no new edge, but an edge already set this frame
        // survives the repeat.
        state.down = !state.held || state.down;
        state.held = true;
    } else {
        state.up = true;
        state.held = false;
    }
}

void Input::Scroll(glm::vec2 delta) { State().scroll += delta; }

void Input::Text(const std::string& utf8) { State().text += utf8; }

void Input::Key(int key, bool down) {
    InputState& state = State();
    if (down) {
        // insert reports false for a key already held, so key repeats do not count as new presses.
        if (state.keys.insert(key).second) state.keysDown.insert(key);
    } else {
        // keysDown keeps the key until EndFrame, so a press and release within one frame still
        // reads as a key down.
        state.keys.erase(key);
    }
}

void Input::EndFrame() {
    InputState& state = State();
    for (ButtonState& button : state.buttons) {
        button.down = false;
        button.up = false;
    }
    state.canceled = false;
    state.scroll = glm::vec2(0.f);
    state.text.clear();
    state.keysDown.clear();
}

void Input::Reset() { State() = InputState{}; }

}  // namespace runtime
