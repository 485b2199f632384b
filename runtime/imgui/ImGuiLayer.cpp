#include "runtime/imgui/ImGuiLayer.h"

#include <imgui.h>

#include <algorithm>
#include <cfloat>
#include <deque>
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

// A screen area one component's elements covered in a pass.
struct CoveredArea {
    float x0, y0, x1, y1;
    Ref<Component> owner;
};

// One button state shown to Dear ImGui.
struct PointerSample {
    ImVec2 position;
    bool down = false;
};

struct ImGuiLayer::Impl {
    ImGuiContext* context = nullptr;
    ImDrawListSplitter splitter;
    ImDrawList* drawList = nullptr;
    ImDrawData* drawData = nullptr;
    Component* drawing = nullptr;
    std::vector<CoveredArea> covering;
    std::vector<CoveredArea> covered;
    std::deque<PointerSample> pending;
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

bool ImGuiLayer::WantsPointerAt(glm::vec2 point) const {
    for (const CoveredArea& area : m_Impl->covered) {
        if (point.x < area.x0 || point.y < area.y0 || point.x >= area.x1 || point.y >= area.y1) continue;
        // A window hidden since it was drawn (its close button was tapped) takes no more taps.
        if (Component* owner = area.owner.Get(); owner && owner->IsActiveAndEnabled()) return true;
    }
    return false;
}

void ImGuiLayer::CoverArea(float x, float y, float width, float height) {
    if (width <= 0.f || height <= 0.f) return;
    m_Impl->covering.push_back({x, y, x + width, y + height, Ref<Component>::FromRaw(m_Impl->drawing)});
}

void ImGuiLayer::RenderGui() {
    // Other GUI contexts (debug tools) may be current outside the pass; leave theirs as it was.
    ImGuiContext* previous = ImGui::GetCurrentContext();
    ImGui::SetCurrentContext(m_Impl->context);
    ImGuiIO& io = ImGui::GetIO();
    io.DisplaySize = ImVec2(static_cast<float>(std::max(1, Screen::Width())),
                            static_cast<float>(std::max(1, Screen::Height())));
    io.DeltaTime = std::max(Time::UnscaledDeltaTime(), 1e-4f);
    m_Impl->covering.clear();
    // Dear ImGui reads one button state a frame; the changes of a frame (a press and release, a
    // press ended without release and a new one) are shown to it one frame each, in order.
    glm::vec2 at = Input::MousePosition();
    ImVec2 pointer(at.x, at.y);
    auto& pending = m_Impl->pending;
    bool held = Input::GetMouseButton(0);
    bool pressed = Input::GetMouseButtonDown(0);
    bool released = Input::GetMouseButtonUp(0);
    // A canceled press ends away from every element, so that it clicks nothing.
    if (Input::PressCanceled()) pending.push_back({ImVec2(-FLT_MAX, -FLT_MAX), false});
    if (pressed && released && held) {
        pending.push_back({pointer, false});
        pending.push_back({pointer, true});
    } else {
        if (pressed) pending.push_back({pointer, true});
        if (released) pending.push_back({pointer, false});
    }
    PointerSample sample{pointer, held};
    if (!pending.empty()) {
        sample = pending.front();
        pending.pop_front();
    }
    while (pending.size() > 4) pending.pop_front();
    io.MousePos = sample.position;
    io.MouseDown[0] = sample.down;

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
            m_Impl->drawing = c;
            Engine::Invoke(*c, "OnGUI", [c] { c->OnGUI(); });
            m_Impl->drawing = nullptr;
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
    m_Impl->covered.swap(m_Impl->covering);
    if (previous != nullptr && previous != m_Impl->context) ImGui::SetCurrentContext(previous);
}

}  // namespace runtime
