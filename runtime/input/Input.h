#pragma once

#include <glm/vec2.hpp>
#include <unordered_set>

namespace runtime {

// Pointer and key state for the current frame, filled by the platform layer or scripted input.
// Positions are screen pixels with the origin at the top left.
class Input {
public:
    // Key codes of the keys the game itself handles (SDL's values).
    static constexpr int kKeyEscape = 27;
    static constexpr int kKeyBack = 0x4000010E;  // Android's back key (SDLK_AC_BACK)

    // True in the frame the primary pointer went down.
    static bool GetMouseButtonDown(int button);
    // True while the primary pointer is held.
    static bool GetMouseButton(int button);
    // True in the frame the primary pointer went up.
    static bool GetMouseButtonUp(int button);
    // True in the frame the primary press ended without a release (a lost finger, the
    // application left): readers drop the press and give it no click.
    static bool PressCanceled();
    // The primary pointer's position in screen pixels.
    static glm::vec2 MousePosition();
    // True while a key (SDL key code) is held.
    static bool GetKey(int key);
    // True in the frame a key went down.
    static bool GetKeyDown(int key);

    // Presses the primary pointer at a position (platform layer).
    static void PointerDown(glm::vec2 position);
    // Moves the primary pointer.
    static void PointerMove(glm::vec2 position);
    // Releases the primary pointer at a position.
    static void PointerUp(glm::vec2 position);
    // Ends the primary press without a release; nothing when no press is held.
    static void PointerCancel();
    // Records a key press or release.
    static void Key(int key, bool down);
    // Clears the per-frame edges; called by the engine at the end of a frame.
    static void EndFrame();
    // Forgets all state (a fresh engine).
    static void Reset();
};

}  // namespace runtime
