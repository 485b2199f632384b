/*
 * Draws boxes, buttons and labels at screen rectangles into the current ImGui window's draw list.
 * Overloads without a style take it from one shared skin. Without a current ImGuiLayer the drawing
 * calls do nothing and Button returns false. Box and Button also report their rectangle to the
 * layer through CoverArea, while Label does not.
 */
#include "runtime/imgui/GUI.h"

#include <imgui.h>

#include <cfloat>
#include <cstdio>

#include "runtime/imgui/ImGuiLayer.h"

namespace runtime {

namespace {
GUISkin& SharedSkin() {
    static GUISkin s_Skin;
    return s_Skin;
}

ImU32 Colour(float r, float g, float b, float a) {
    return ImGui::ColorConvertFloat4ToU32(ImVec4(r, g, b, a));
}

ImU32 Colour(const glm::vec4& c) {
    return Colour(c.r, c.g, c.b, c.a);
}

void DrawText(const ScreenRect& rect, const std::string& text, const GUIStyle& style) {
    if (text.empty()) return;
    ImFont* font = ImGui::GetFont();
    // A font size of zero or less means ImGui's current size.
    float size = style.fontSize > 0 ? static_cast<float>(style.fontSize) : ImGui::GetFontSize();
    ImVec2 extent = font->CalcTextSizeA(size, FLT_MAX, 0.f, text.c_str());
    int anchor = static_cast<int>(style.alignment);
    // The alignment counts row by row, three to a row: 5 gives column 2 and row 1, the right edge
    // at middle height. With a width of 100 and text 40 wide, x moves by 60 * 0.5 * 2 = 60, so the
    // text ends at the edge.
    int column = anchor % 3;
    int row = anchor / 3;
    float x = rect.x + (rect.width - extent.x) * 0.5f * static_cast<float>(column);
    float y = rect.y + (rect.height - extent.y) * 0.5f * static_cast<float>(row);
    ImGui::GetWindowDrawList()->AddText(font, size, ImVec2(x, y), Colour(style.textColor), text.c_str());
}

bool InPass() {
    return ImGuiLayer::Current() != nullptr;
}
}  // namespace

GUISkin& GUI::skin() {
    return SharedSkin();
}

// Assigns over the shared object, so references obtained from skin() stay valid and see the
// defaults.
void GUI::ResetSkin() {
    SharedSkin() = GUISkin{};
}

void GUI::Box(const ScreenRect& rect, const std::string& text) {
    Box(rect, text, skin().box);
}

void GUI::Box(const ScreenRect& rect, const std::string& text, const GUIStyle& style) {
    if (!InPass()) return;
    // Boxes are backgrounds: they go behind everything else drawn in the pass.
    ImGuiLayer::Current()->UseChannel(0);
    ImGuiLayer::Current()->CoverArea(rect.x, rect.y, rect.width, rect.height);
    ImGui::GetWindowDrawList()->AddRectFilled(ImVec2(rect.x, rect.y),
                                              ImVec2(rect.x + rect.width, rect.y + rect.height),
                                              Colour(0.f, 0.f, 0.f, 0.6f), 3.f);
    DrawText(rect, text, style);
    // Back to channel 1, so that what is drawn next lands above the boxes; this box's own text
    // stays in channel 0 with it.
    ImGuiLayer::Current()->UseChannel(1);
}

bool GUI::Button(const ScreenRect& rect, const std::string& text) {
    return Button(rect, text, skin().button);
}

bool GUI::Button(const ScreenRect& rect, const std::string& text, const GUIStyle& style) {
    // ImGui does not accept an invisible button of zero size, so empty rectangles are turned away
    // first.
    if (!InPass() || rect.width <= 0.f || rect.height <= 0.f) return false;
    // The id comes from caption and place, so it stays the same while other elements come and go.
    char id[160];
    std::snprintf(id, sizeof(id), "%s@%.1f,%.1f,%.1f,%.1f", text.c_str(), rect.x, rect.y, rect.width,
                  rect.height);
    ImGui::SetCursorScreenPos(ImVec2(rect.x, rect.y));
    // This item only senses the mouse and has no look of its own; the fill and the caption are
    // drawn over its place below.
    bool clicked = ImGui::InvisibleButton(id, ImVec2(rect.width, rect.height));
    ImGuiLayer::Current()->CoverArea(rect.x, rect.y, rect.width, rect.height);
    // Active is tested before hovered because a button held down is usually under the pointer too,
    // and the pressed colour should win.
    ImU32 fill = ImGui::IsItemActive()    ? Colour(0.15f, 0.15f, 0.15f, 0.95f)
                 : ImGui::IsItemHovered() ? Colour(0.4f, 0.4f, 0.4f, 0.95f)
                                          : Colour(0.28f, 0.28f, 0.28f, 0.95f);
    ImGui::GetWindowDrawList()->AddRectFilled(ImVec2(rect.x, rect.y),
                                              ImVec2(rect.x + rect.width, rect.y + rect.height), fill, 3.f);
    DrawText(rect, text, style);
    return clicked;
}

void GUI::Label(const ScreenRect& rect, const std::string& text) {
    Label(rect, text, skin().label);
}

void GUI::Label(const ScreenRect& rect, const std::string& text, const GUIStyle& style) {
    if (!InPass()) return;
    DrawText(rect, text, style);
}

}  // namespace runtime
