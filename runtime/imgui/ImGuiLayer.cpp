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

// The keys the GUI's widgets use, by the GUI's own key names; KeysDown is indexed in this order.
struct KeyName {
    ImGuiKey gui;
    int key;
};
constexpr KeyName kKeys[] = {
    {ImGuiKey_Tab, Keys::Tab},           {ImGuiKey_LeftArrow, Keys::Left},     {ImGuiKey_RightArrow, Keys::Right},
    {ImGuiKey_UpArrow, Keys::Up},        {ImGuiKey_DownArrow, Keys::Down},     {ImGuiKey_PageUp, Keys::PageUp},
    {ImGuiKey_PageDown, Keys::PageDown}, {ImGuiKey_Home, Keys::Home},          {ImGuiKey_End, Keys::End},
    {ImGuiKey_Insert, Keys::Insert},     {ImGuiKey_Delete, Keys::Delete},      {ImGuiKey_Backspace, Keys::Backspace},
    {ImGuiKey_Space, Keys::Space},       {ImGuiKey_Enter, Keys::Return},       {ImGuiKey_Escape, Keys::Escape},
    {ImGuiKey_KeyPadEnter, Keys::KeypadEnter}, {ImGuiKey_A, Keys::Letter('a')}, {ImGuiKey_C, Keys::Letter('c')},
    {ImGuiKey_V, Keys::Letter('v')},     {ImGuiKey_X, Keys::Letter('x')},      {ImGuiKey_Y, Keys::Letter('y')},
    {ImGuiKey_Z, Keys::Letter('z')},
};

// Presses shorter than a frame still reach the widgets.
bool Held(int key) { return Input::RawKey(key) || Input::RawKeyDown(key); }
}

// A screen area one component's elements covered in a pass.
struct CoveredArea {
    float x0, y0, x1, y1;
    Ref<Component> owner;
    // Covered by an overlay rather than a component.
    bool overlay = false;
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
    std::vector<std::pair<int, std::function<void()>>> overlays;
    int nextOverlay = 1;
};

ImGuiLayer::ImGuiLayer() : m_Impl(std::make_unique<Impl>()) {
    ImGuiContext* previous = ImGui::GetCurrentContext();
    m_Impl->context = ImGui::CreateContext();
    ImGui::SetCurrentContext(m_Impl->context);
    ImGuiIO& io = ImGui::GetIO();
    io.IniFilename = nullptr;
    io.LogFilename = nullptr;
    io.Fonts->AddFontDefault();
    for (size_t i = 0; i < std::size(kKeys); ++i) io.KeyMap[kKeys[i].gui] = static_cast<int>(i);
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
        if (area.overlay) return true;
        if (Component* owner = area.owner.Get(); owner && owner->IsActiveAndEnabled()) return true;
    }
    return false;
}

void ImGuiLayer::CoverArea(float x, float y, float width, float height) {
    if (width <= 0.f || height <= 0.f) return;
    m_Impl->covering.push_back(
        {x, y, x + width, y + height, Ref<Component>::FromRaw(m_Impl->drawing), m_Impl->drawing == nullptr});
}

int ImGuiLayer::AddOverlay(std::function<void()> draw) {
    int token = m_Impl->nextOverlay++;
    m_Impl->overlays.emplace_back(token, std::move(draw));
    return token;
}

void ImGuiLayer::RemoveOverlay(int token) {
    auto& overlays = m_Impl->overlays;
    overlays.erase(std::remove_if(overlays.begin(), overlays.end(), [token](auto& entry) { return entry.first == token; }),
                   overlays.end());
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
    for (int button = 1; button <= 2; ++button)
        io.MouseDown[button] = Input::RawMouseButton(button) || Input::RawMouseButtonDown(button);
    glm::vec2 wheel = Input::RawMouseScrollDelta();
    io.MouseWheel = wheel.y;
    io.MouseWheelH = wheel.x;
    for (size_t i = 0; i < std::size(kKeys); ++i) io.KeysDown[i] = Held(kKeys[i].key);
    io.KeyCtrl = Held(Keys::LeftCtrl) || Held(Keys::RightCtrl);
    io.KeyShift = Held(Keys::LeftShift) || Held(Keys::RightShift);
    io.KeyAlt = Held(Keys::LeftAlt) || Held(Keys::RightAlt);
    io.KeySuper = Held(Keys::LeftGui) || Held(Keys::RightGui);
    if (!Input::RawInputString().empty()) io.AddInputCharactersUTF8(Input::RawInputString().c_str());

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
    for (auto& [token, draw] : std::vector(m_Impl->overlays)) {
        ImGui::PushID(-token);
        draw();
        ImGui::PopID();
        m_Impl->splitter.SetCurrentChannel(m_Impl->drawList, 1);
    }
    s_Current = nullptr;

    m_Impl->splitter.Merge(m_Impl->drawList);
    m_Impl->drawList = nullptr;
    ImGui::End();
    ImGui::PopStyleVar(2);
    ImGui::Render();
    m_Impl->drawData = ImGui::GetDrawData();
    m_Impl->covered.swap(m_Impl->covering);
    // What the GUI wants now is taken from the game in the frames until the next pass.
    Input::SetGuiCapture(WantsPointerAt(Input::MousePosition()), io.WantCaptureKeyboard);
    Input::SetGuiWantsText(io.WantTextInput);
    if (previous != nullptr && previous != m_Impl->context) ImGui::SetCurrentContext(previous);
}

}  // namespace runtime
