/*
 * Draws debug labels stacked down the screen. The shorter MakeLabel overloads fill in blue and the
 * left side, and the last one gets style and rectangle from GetGUIInfo, which reads the screen
 * size on each call and so follows a resize.
 */
#include "engine/screen_debug/GUIDisplay.h"

#include "runtime/app/Application.h"
#include "runtime/imgui/GUI.h"

namespace Engine {

namespace {
constexpr int kFontFactor = 2;
const glm::vec4 kBlue{0.f, 0.f, 1.f, 1.f};
}  // namespace

void GUIDisplay::MakeLabel(const std::string& text, int index) { MakeLabel(text, index, kBlue, GUISide::Left); }

void GUIDisplay::MakeLabel(const std::string& text, int index, glm::vec4 color) {
    MakeLabel(text, index, color, GUISide::Left);
}

void GUIDisplay::MakeLabel(const std::string& text, int index, glm::vec4 color, GUISide anchor) {
    GUIInfo info = GetGUIInfo(index, color, anchor, kFontFactor);
    runtime::GUI::Label(info.rect, text, info.guiStyle);
}

GUIDisplay::GUIInfo GUIDisplay::GetGUIInfo(int index, glm::vec4 color, GUISide anchor, int font) {
    const int w = runtime::Screen::Width();
    const int h = runtime::Screen::Height();
    GUIInfo info;
    info.guiStyle.alignment = anchor == GUISide::Left ? runtime::TextAnchor::UpperLeft : runtime::TextAnchor::UpperRight;
    // Integer arithmetic: font 2 on a height of 1920 gives 38, so the label at index 3 starts at y
    // = 114.
    info.guiStyle.fontSize = font * h / 100;
    info.guiStyle.textColor = color;
    info.rect = runtime::ScreenRect{0.f, float(index * info.guiStyle.fontSize), float(w), float(h * 2 / 100)};
    return info;
}

}  // namespace Engine
