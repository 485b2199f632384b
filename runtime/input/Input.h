#pragma once

#include <glm/vec2.hpp>
#include <string>
#include <unordered_set>

namespace runtime {

// Pointer and key state for the current frame, filled by the platform layer or scripted input.
// Positions are screen pixels with the origin at the top left. Buttons: 0 the primary pointer (left
// mouse button, first touch), 1 the right and 2 the middle mouse button. Keys are SDL key codes.
//
// The immediate-mode GUI takes the keys while one of its text fields or widgets is in use, and the
// other mouse buttons and the wheel while the pointer is over one of its windows; the game's reads
// of what it takes come back empty meanwhile. The GUI itself reads through the Raw calls. (Taps of
// the primary pointer are judged by the GUI layer and the user interface themselves.)
class Input {
public:
    // Key codes of the keys the game itself handles (SDL's values).
    static constexpr int kKeyEscape = 27;
    static constexpr int kKeyBack = 0x4000010E;  // Android's back key (SDLK_AC_BACK)

    // True in the frame the button went down.
    static bool GetMouseButtonDown(int button);
    // True while the button is held.
    static bool GetMouseButton(int button);
    // True in the frame the button went up.
    static bool GetMouseButtonUp(int button);
    // True in the frame the primary press ended without a release (a lost finger, the
    // application left): readers drop the press and give it no click.
    static bool PressCanceled();
    // The primary pointer's position in screen pixels.
    static glm::vec2 MousePosition();
    // The mouse wheel's turn this frame (y above 0: away from the user).
    static glm::vec2 MouseScrollDelta();
    // True while a key (SDL key code) is held.
    static bool GetKey(int key);
    // True in the frame a key went down.
    static bool GetKeyDown(int key);
    // Text typed this frame (UTF-8).
    static std::string InputString();

    // The same, whatever the GUI takes (for the GUI layer).
    static bool RawMouseButtonDown(int button);
    static bool RawMouseButton(int button);
    static glm::vec2 RawMouseScrollDelta();
    static bool RawKey(int key);
    static bool RawKeyDown(int key);
    static const std::string& RawInputString();
    // What the GUI takes from the next frame on (set after each GUI pass).
    static void SetGuiCapture(bool pointer, bool keys);
    // True while the GUI wants typed text (a text field is in use; phones show their keyboard).
    static bool GuiWantsText();
    static void SetGuiWantsText(bool wants);

    // Presses the primary pointer at a position (platform layer).
    static void PointerDown(glm::vec2 position);
    // Moves the primary pointer.
    static void PointerMove(glm::vec2 position);
    // Releases the primary pointer at a position.
    static void PointerUp(glm::vec2 position);
    // Ends the primary press without a release; nothing when no press is held.
    static void PointerCancel();
    // Presses or releases the right (1) or middle (2) mouse button.
    static void Button(int button, bool down);
    // Adds a turn of the mouse wheel.
    static void Scroll(glm::vec2 delta);
    // Adds typed text.
    static void Text(const std::string& utf8);
    // Records a key press or release.
    static void Key(int key, bool down);
    // Clears the per-frame edges; called by the engine at the end of a frame.
    static void EndFrame();
    // Forgets all state (a fresh engine).
    static void Reset();
};

// SDL key codes the engine's own tools use.
namespace Keys {
constexpr int Backspace = 8;
constexpr int Tab = 9;
constexpr int Return = 13;
constexpr int Escape = Input::kKeyEscape;
constexpr int Space = 32;
constexpr int Delete = 127;
constexpr int F1 = 0x4000003A;
constexpr int F2 = 0x4000003B;
constexpr int F5 = 0x4000003E;
constexpr int Insert = 0x40000049;
constexpr int Home = 0x4000004A;
constexpr int PageUp = 0x4000004B;
constexpr int End = 0x4000004D;
constexpr int PageDown = 0x4000004E;
constexpr int Right = 0x4000004F;
constexpr int Left = 0x40000050;
constexpr int Down = 0x40000051;
constexpr int Up = 0x40000052;
constexpr int KeypadEnter = 0x40000058;
constexpr int LeftCtrl = 0x400000E0;
constexpr int LeftShift = 0x400000E1;
constexpr int LeftAlt = 0x400000E2;
constexpr int LeftGui = 0x400000E3;
constexpr int RightCtrl = 0x400000E4;
constexpr int RightShift = 0x400000E5;
constexpr int RightAlt = 0x400000E6;
constexpr int RightGui = 0x400000E7;
// Letters are their lower-case characters.
constexpr int Letter(char c) { return c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c; }
}  // namespace Keys

}  // namespace runtime
