#include "runtime/imgui/ImGuiLayer.h"

#include <imgui.h>

#include <algorithm>
#include <vector>

#include "runtime/app/Application.h"
#include "runtime/app/Engine.h"
#include "runtime/components/Component.h"
#include "runtime/input/Input.h"
#include "runtime/time/Time.h"

namespace runtime {

namespace {
ImGuiLayer* s_Current = nullptr;
}

struct ImGuiLayer::Impl {
    ImGuiContext* context = nullptr;
    ImDrawListSplitter splitter;
    ImDrawList* drawList = nullptr;
    ImDrawData* drawData = nullptr;
    bool wantsPointer = false;
    bool pointerCovered = false;
    ImVec2 pointer;
    bool releasePending = false;
};

ImGuiLayer::ImGuiLayer() : m_Impl(std::make_unique<Impl>()) {
    ImGuiContext* previous = ImGui::GetCurrentContext();
    m_Impl->context = ImGui::CreateContext();
    ImGui::SetCurrentContext(m_Impl->context);
    ImGuiIO& io = ImGui::GetIO();
    io.IniFilename = nullptr;
    io.LogFilename = nullptr;
    io.Fonts->AddFontDefault();
    // Building the atlas here lets the pass run without a renderer; the renderer uploads it later.
    unsigned char* pixels = nullptr;
    int width = 0;
    int height = 0;
    io.Fonts->GetTexDataAsRGBA32(&pixels, &width, &height);
    if (previous != nullptr) ImGui::SetCurrentContext(previous);
}

ImGuiLayer::~ImGuiLayer() {
    if (s_Current == this) s_Current = nullptr;
    ImGuiContext* previous = ImGui::GetCurrentContext();
    ImGui::DestroyContext(m_Impl->context);
    if (previous != nullptr && previous != m_Impl->context) ImGui::SetCurrentContext(previous);
}

ImGuiLayer* ImGuiLayer::Current() {
    return s_Current;
}

void ImGuiLayer::UseChannel(int channel) {
    if (m_Impl->drawList != nullptr)
        m_Impl->splitter.SetCurrentChannel(m_Impl->drawList, std::clamp(channel, 0, 1));
}

ImDrawData* ImGuiLayer::DrawData() const {
    return m_Impl->drawData;
}

bool ImGuiLayer::WantsPointer() const {
    return m_Impl->wantsPointer;
}

void ImGuiLayer::CoverArea(float x, float y, float width, float height) {
    const ImVec2& p = m_Impl->pointer;
    if (p.x >= x && p.y >= y && p.x < x + width && p.y < y + height) m_Impl->pointerCovered = true;
}

void ImGuiLayer::RenderGui() {
    // Other GUI contexts (debug tools) may be current outside the pass; leave theirs as it was.
    ImGuiContext* previous = ImGui::GetCurrentContext();
    ImGui::SetCurrentContext(m_Impl->context);
    ImGuiIO& io = ImGui::GetIO();
    io.DisplaySize = ImVec2(static_cast<float>(std::max(1, Screen::Width())),
                            static_cast<float>(std::max(1, Screen::Height())));
    io.DeltaTime = std::max(Time::UnscaledDeltaTime(), 1e-4f);
    glm::vec2 pointer = Input::MousePosition();
    io.MousePos = ImVec2(pointer.x, pointer.y);
    m_Impl->pointer = io.MousePos;
    m_Impl->pointerCovered = false;
    // A press and release within one frame still needs one frame held for a button to see it.
    bool down = Input::GetMouseButton(0) || Input::GetMouseButtonDown(0);
    if (m_Impl->releasePending) {
        down = Input::GetMouseButton(0);
        m_Impl->releasePending = false;
    } else if (Input::GetMouseButtonDown(0) && !Input::GetMouseButton(0)) {
        m_Impl->releasePending = true;
    }
    io.MouseDown[0] = down;

    ImGui::NewFrame();
    ImGui::SetNextWindowPos(ImVec2(0.f, 0.f));
    ImGui::SetNextWindowSize(io.DisplaySize);
    ImGui::PushStyleVar(ImGuiStyleVar_WindowPadding, ImVec2(0.f, 0.f));
    ImGui::PushStyleVar(ImGuiStyleVar_WindowBorderSize, 0.f);
    ImGui::Begin("##GUI", nullptr,
                 ImGuiWindowFlags_NoDecoration | ImGuiWindowFlags_NoBackground | ImGuiWindowFlags_NoMove |
                     ImGuiWindowFlags_NoSavedSettings | ImGuiWindowFlags_NoBringToFrontOnFocus |
                     ImGuiWindowFlags_NoScrollWithMouse | ImGuiWindowFlags_NoFocusOnAppearing);
    m_Impl->drawList = ImGui::GetWindowDrawList();
    m_Impl->splitter.Split(m_Impl->drawList, 2);
    m_Impl->splitter.SetCurrentChannel(m_Impl->drawList, 1);

    s_Current = this;
    if (Engine* engine = Engine::Current()) {
        std::vector<Component*> enabled = engine->EnabledComponents();
        for (Component* c : enabled) {
            if (!c->Implements(Component::kOnGUI) || !c->IsActiveAndEnabled()) continue;
            // Each component's elements get ids of their own, so equal buttons of two components differ.
            ImGui::PushID(static_cast<int>(c->GetInstanceId()));
            Engine::Invoke(*c, "OnGUI", [c] { c->OnGUI(); });
            ImGui::PopID();
            // A callback that failed halfway may have left the background channel selected.
            m_Impl->splitter.SetCurrentChannel(m_Impl->drawList, 1);
        }
    }
    s_Current = nullptr;

    m_Impl->splitter.Merge(m_Impl->drawList);
    m_Impl->drawList = nullptr;
    ImGui::End();
    ImGui::PopStyleVar(2);
    ImGui::Render();
    m_Impl->drawData = ImGui::GetDrawData();
    m_Impl->wantsPointer = m_Impl->pointerCovered;
    if (previous != nullptr && previous != m_Impl->context) ImGui::SetCurrentContext(previous);
}

}  // namespace runtime
