#pragma once

#include <glm/vec4.hpp>
#include <string>

#include "engine/screen_debug/GUISide.h"
#include "runtime/imgui/GUIStyle.h"
#include "runtime/imgui/ScreenRect.h"

namespace Engine {

// Writes one-line debug labels down the screen through the immediate-mode GUI, sized from the
// screen height so they read the same on every phone. Call while the GUI pass draws.
class GUIDisplay {
public:
    // One label's text style and screen rectangle.
    struct GUIInfo {
        runtime::GUIStyle guiStyle;
        runtime::ScreenRect rect;
    };

    // A blue label on the left at a line index.
    static void MakeLabel(const std::string& text, int index);
    // A label of a colour on the left.
    static void MakeLabel(const std::string& text, int index, glm::vec4 color);
    // A label of a colour on a side.
    static void MakeLabel(const std::string& text, int index, glm::vec4 color, GUISide anchor);
    // The style and rectangle of label `index` with a font factor (percent of the screen height).
    static GUIInfo GetGUIInfo(int index, glm::vec4 color, GUISide anchor, int font);
};

}  // namespace Engine
