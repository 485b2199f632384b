#pragma once

#include <string>

#include "runtime/imgui/GUIStyle.h"
#include "runtime/imgui/ScreenRect.h"

namespace runtime {

// Immediate-mode drawing for components' OnGUI callbacks. Calls outside a GUI pass draw nothing.
// Boxes are drawn behind labels and buttons of the same pass.
class GUI {
public:
    // The shared skin; changes apply to everything drawn afterwards.
    static GUISkin& skin();
    // Draws a box with a caption in the skin's box style.
    static void Box(const ScreenRect& rect, const std::string& text);
    // Draws a box with a caption in a given style.
    static void Box(const ScreenRect& rect, const std::string& text, const GUIStyle& style);
    // Draws a button in the skin's button style; true in the pass in which it was tapped.
    static bool Button(const ScreenRect& rect, const std::string& text);
    // Draws a button in a given style; true in the pass in which it was tapped.
    static bool Button(const ScreenRect& rect, const std::string& text, const GUIStyle& style);
    // Draws a text in the skin's label style.
    static void Label(const ScreenRect& rect, const std::string& text);
    // Draws a text in a given style.
    static void Label(const ScreenRect& rect, const std::string& text, const GUIStyle& style);
    // Restores the default skin (a fresh application in tests).
    static void ResetSkin();
};

}  // namespace runtime
