#pragma once

#include <glm/vec4.hpp>

namespace runtime {

// Where text sits inside its rectangle.
enum class TextAnchor {
    UpperLeft,
    UpperCenter,
    UpperRight,
    MiddleLeft,
    MiddleCenter,
    MiddleRight,
    LowerLeft,
    LowerCenter,
    LowerRight
};

// How an immediate-mode GUI element draws its text.
struct GUIStyle {
    // Pixel height of the text; 0 uses the GUI's default font size.
    int fontSize = 0;
    TextAnchor alignment = TextAnchor::UpperLeft;
    // Text colour, RGBA 0..1.
    glm::vec4 textColor{1.f, 1.f, 1.f, 1.f};
};

// The styles the immediate-mode GUI draws labels, boxes and buttons with by default.
struct GUISkin {
    GUIStyle label{0, TextAnchor::UpperLeft};
    GUIStyle box{0, TextAnchor::UpperCenter};
    GUIStyle button{0, TextAnchor::MiddleCenter};
};

}  // namespace runtime
