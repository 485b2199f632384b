#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/exceptions/NullReferenceException.h"
#include "engine/ui/GameCanvas.h"
#include "tests/support/TestEngine.h"

using namespace Engine;

namespace {

std::vector<std::string> g_Calls;

class Panel : public IPanel {
public:
    explicit Panel(std::string name) : m_Name(std::move(name)) {}
    bool isVisible() const override { return m_Visible; }
    // Logs even when the panel is already visible, so a redundant call from the canvas would
    // appear in the log.
    void Show() override {
        m_Visible = true;
        g_Calls.push_back("show " + m_Name);
    }
    void Hide() override {
        m_Visible = false;
        g_Calls.push_back("hide " + m_Name);
    }

private:
    std::string m_Name;
    bool m_Visible = false;
};

// A scene panel, so that destroying it makes it not live.
class ScenePanel : public runtime::Component, public Panel {
public:
    ScenePanel() : Panel("scene") {}
};

class Canvas : public GameCanvas {
public:
    // Counts entries, not distinct panels: a panel shown twice by the canvas can count as two.
    size_t Tracked() const { return m_ShowingPanels.size(); }
};

class GameCanvasTest : public ::testing::Test {
protected:
    void SetUp() override { g_Calls.clear(); }
    Canvas canvas;
    std::shared_ptr<Panel> menu = std::make_shared<Panel>("menu");
    std::shared_ptr<Panel> play = std::make_shared<Panel>("play");
};

TEST_F(GameCanvasTest, SwitchHidesLastShowsNew) {
    canvas.SwitchPanel(menu);
    canvas.SwitchPanel(play);
    canvas.SwitchPanel(play);  // the same panel: hidden, then shown again
    EXPECT_EQ(g_Calls, (std::vector<std::string>{"show menu", "hide menu", "show play", "hide play", "show play"}));
    EXPECT_EQ(canvas.lastPanel(), play);
    // Three switches leave one entry, because hiding a panel through a switch also drops it from
    // the list.
    EXPECT_EQ(canvas.Tracked(), 1u);
}

TEST_F(GameCanvasTest, ShowHideActOnlyOnChange) {
    menu->Show();  // visible without the canvas: never tracked
    g_Calls.clear();
    canvas.ShowPanel(menu);
    EXPECT_EQ(canvas.Tracked(), 0u);
    canvas.HideAllPanels();
    EXPECT_TRUE(menu->isVisible());
    canvas.HidePanel(play);  // not visible: nothing happens
    EXPECT_TRUE(g_Calls.empty());
}

// A panel that hid itself is tracked twice too.
TEST_F(GameCanvasTest, SelfHiddenPanelHiddenTwice) {
    canvas.ShowPanel(menu);
    menu->Hide();
    canvas.ShowPanel(menu);
    EXPECT_EQ(canvas.Tracked(), 2u);
    g_Calls.clear();
    canvas.HideAllPanels();
    // The second hide reaches a panel that is already hidden: HideAllPanels works through its
    // entries without asking isVisible first.
    EXPECT_EQ(g_Calls, (std::vector<std::string>{"hide menu", "hide menu"}));
    EXPECT_EQ(canvas.Tracked(), 0u);
}

// The next switch does not hide it again.
TEST_F(GameCanvasTest, HideAllKeepsLastPanel) {
    canvas.SwitchPanel(menu);
    canvas.HideAllPanels();
    EXPECT_EQ(canvas.lastPanel(), menu);
    g_Calls.clear();
    canvas.SwitchPanel(play);
    EXPECT_EQ(g_Calls, (std::vector<std::string>{"show play"}));
}

TEST_F(GameCanvasTest, MissingThrowsDestroyedSkipped) {
    EXPECT_THROW(canvas.ShowPanel(nullptr), Exceptions::NullReferenceException);
    EXPECT_THROW(canvas.HidePanel(nullptr), Exceptions::NullReferenceException);
    EXPECT_THROW(canvas.SwitchPanel(nullptr), Exceptions::NullReferenceException);
    EXPECT_EQ(canvas.lastPanel(), nullptr);

    testing_support::TestEngine engine;
    auto object = runtime::GameObject::Create("Panel");
    auto panel = object->AddComponent<ScenePanel>();
    engine.Load({object});
    // The aliasing constructor shares ownership with the component but points at its IPanel base.
    // The memory therefore outlives DestroyImmediate, and the canvas must recognise a destroyed
    // panel by its liveness, not by a null pointer.
    canvas.ShowPanel(std::shared_ptr<IPanel>(panel, static_cast<IPanel*>(panel.get())));
    runtime::Object::DestroyImmediate(panel.get());
    g_Calls.clear();
    canvas.HideAllPanels();
    EXPECT_TRUE(g_Calls.empty());
    EXPECT_EQ(canvas.Tracked(), 0u);
}

}  // namespace
