#include <gtest/gtest.h>
#include <imgui.h>

#include "runtime/app/Application.h"
#include "runtime/imgui/GUI.h"
#include "runtime/imgui/ImGuiLayer.h"
#include "runtime/input/Input.h"
#include "tests/support/TestEngine.h"

namespace {

// Draws a box, a label and one button, and counts passes and taps.
class Panel : public runtime::Component {
public:
    void OnGUI() override {
        ++passes;
        runtime::GUI::Box({0.f, 0.f, 1080.f, 1920.f}, "back");
        runtime::GUI::Label({0.f, 0.f, 100.f, 20.f}, "title");
        if (runtime::GUI::Button({100.f, 100.f, 200.f, 100.f}, "OK")) ++taps;
    }
    int passes = 0;
    int taps = 0;
};

class ImGuiLayerTest : public ::testing::Test {
protected:
    ImGuiLayerTest() {
        runtime::Screen::SetSize(1080, 1920);
        engine.Get().AddSubsystem(layer);
        auto object = runtime::GameObject::Create("Panel");
        panel = object->AddComponent<Panel>().get();
        engine.Load({object});
    }

    void Tap(float x, float y, bool sameFrame = false) {
        runtime::Input::PointerMove({x, y});
        runtime::Input::PointerDown({x, y});
        if (!sameFrame) engine.Frames(1);
        runtime::Input::PointerUp({x, y});
        engine.Frames(2);
    }

    testing_support::TestEngine engine;
    std::shared_ptr<runtime::ImGuiLayer> layer = std::make_shared<runtime::ImGuiLayer>();
    Panel* panel = nullptr;
};

TEST_F(ImGuiLayerTest, PassCallsEnabledKeepsDrawLists) {
    EXPECT_EQ(layer->DrawData(), nullptr);
    engine.Frames(2);
    EXPECT_EQ(panel->passes, 2);
    ImDrawData* data = layer->DrawData();
    ASSERT_NE(data, nullptr);
    EXPECT_GT(data->TotalVtxCount, 0);
    EXPECT_FLOAT_EQ(data->DisplaySize.x, 1080.f);

    panel->SetEnabled(false);
    engine.Frames(1);
    EXPECT_EQ(panel->passes, 2);
}

TEST_F(ImGuiLayerTest, ButtonIsTappedByScreenPosition) {
    engine.Frames(1);
    struct Case {
        float x, y;
        bool sameFrame;
        int taps;
    };
    const std::vector<Case> cases{
        {150.f, 150.f, false, 1},  // inside
        {299.f, 199.f, false, 1},  // inside, near the far corner
        {350.f, 150.f, false, 0},  // right of it
        {150.f, 90.f, false, 0},   // above it
        {200.f, 120.f, true, 1},   // press and release within one frame
    };
    for (const auto& c : cases) {
        int before = panel->taps;
        Tap(c.x, c.y, c.sameFrame);
        EXPECT_EQ(panel->taps - before, c.taps) << c.x << "," << c.y;
    }
}

TEST_F(ImGuiLayerTest, CanceledPressClicksNothing) {
    engine.Frames(1);
    runtime::Input::PointerDown({150.f, 150.f});
    engine.Frames(1);
    runtime::Input::PointerCancel();  // the finger was lost over the button
    engine.Frames(2);
    EXPECT_EQ(panel->taps, 0);
    // A lost finger and a new press in one frame: the new press is seen a frame later and clicks.
    runtime::Input::PointerDown({150.f, 150.f});
    engine.Frames(1);
    runtime::Input::PointerCancel();
    runtime::Input::PointerDown({160.f, 160.f});
    engine.Frames(1);
    runtime::Input::PointerUp({160.f, 160.f});
    engine.Frames(3);
    EXPECT_EQ(panel->taps, 1);
}

TEST_F(ImGuiLayerTest, PointerIsGuisOnlyOverElements) {
    class Small : public runtime::Component {
    public:
        void OnGUI() override { runtime::GUI::Button({100.f, 100.f, 200.f, 100.f}, "OK"); }
    };
    auto object = runtime::GameObject::Create("Small");
    object->AddComponent<Small>();
    engine.Load({object});
    engine.Frames(1);
    // Asked where a press lands, not where the pointer was when the pass ran.
    runtime::Input::PointerMove({500.f, 900.f});
    EXPECT_TRUE(layer->WantsPointerAt({150.f, 150.f}));
    EXPECT_FALSE(layer->WantsPointerAt({500.f, 900.f}));
    EXPECT_FALSE(layer->WantsPointerAt({301.f, 150.f}));
    // Once the component that drew it is off, its area takes no more presses.
    object->SetActive(false);
    EXPECT_FALSE(layer->WantsPointerAt({150.f, 150.f}));
}

// Typed text, the keys, the wheel and the right button reach the GUI; while a text field is in use
// the game reads no keys, and over a GUI window no wheel or right button.
TEST_F(ImGuiLayerTest, KeysTextWheelButtonReachGui) {
    class Form : public runtime::Component {
    public:
        void OnGUI() override {
            ImGui::SetNextWindowPos(ImVec2(0.f, 0.f));
            ImGui::SetNextWindowSize(ImVec2(400.f, 300.f));
            ImGui::Begin("Form");
            ImGui::InputText("name", name, sizeof name);
            if (ImGui::IsWindowHovered()) {
                wheel += ImGui::GetIO().MouseWheel;
                if (ImGui::IsMouseClicked(1)) ++rightClicks;
            }
            if (auto* layer = runtime::ImGuiLayer::Current())
                layer->CoverArea(0.f, 0.f, ImGui::GetWindowSize().x, ImGui::GetWindowSize().y);
            ImGui::End();
        }
        char name[32] = "ab";
        float wheel = 0.f;
        int rightClicks = 0;
    };
    auto object = runtime::GameObject::Create("Form");
    Form* form = object->AddComponent<Form>().get();
    engine.Load({object});
    engine.Frames(1);
    using runtime::Input;
    namespace Keys = runtime::Keys;

    // Over the window: the wheel and the right button are the GUI's.
    Input::PointerMove({200.f, 200.f});
    engine.Frames(1);
    Input::Scroll({0.f, 2.f});
    Input::Button(1, true);
    EXPECT_FALSE(Input::GetMouseButtonDown(1));
    EXPECT_EQ(Input::MouseScrollDelta().y, 0.f);
    EXPECT_TRUE(Input::RawMouseButtonDown(1));
    engine.Frames(1);
    Input::Button(1, false);
    engine.Frames(1);
    EXPECT_FLOAT_EQ(form->wheel, 2.f);
    EXPECT_EQ(form->rightClicks, 1);

    // Into the text field: typing, a backspace, and the keys kept from the game meanwhile.
    Tap(150.f, 30.f);
    EXPECT_TRUE(Input::GuiWantsText());
    Input::Key(Keys::End, true);
    engine.Frames(1);
    Input::Key(Keys::End, false);
    Input::Key(Keys::Backspace, true);
    EXPECT_FALSE(Input::GetKeyDown(Keys::Backspace));
    EXPECT_TRUE(Input::RawKeyDown(Keys::Backspace));
    engine.Frames(1);
    Input::Key(Keys::Backspace, false);
    Input::Text("cé");
    EXPECT_EQ(Input::InputString(), "");
    engine.Frames(1);
    EXPECT_STREQ(form->name, "acé");

    // Away from it, the game has its keys and wheel back.
    Input::Key(Keys::Escape, true);
    engine.Frames(1);
    Input::Key(Keys::Escape, false);
    Input::PointerMove({800.f, 1500.f});
    Tap(800.f, 1500.f);
    EXPECT_FALSE(Input::GuiWantsText());
    Input::Key(Keys::Letter('z'), true);
    Input::Scroll({0.f, -1.f});
    EXPECT_TRUE(Input::GetKeyDown(Keys::Letter('z')));
    EXPECT_EQ(Input::MouseScrollDelta().y, -1.f);
    Input::Key(Keys::Letter('z'), false);
}

TEST_F(ImGuiLayerTest, CallsOutsideAPassDrawNothing) {
    EXPECT_FALSE(runtime::GUI::Button({0.f, 0.f, 10.f, 10.f}, "x"));
    runtime::GUI::Box({0.f, 0.f, 10.f, 10.f}, "x");
    runtime::GUI::skin().label.fontSize = 40;
    runtime::GUI::ResetSkin();
    EXPECT_EQ(runtime::GUI::skin().label.fontSize, 0);
    EXPECT_EQ(runtime::GUI::skin().button.alignment, runtime::TextAnchor::MiddleCenter);
}

}  // namespace
