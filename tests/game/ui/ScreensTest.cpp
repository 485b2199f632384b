/*
 * Drives the game's screens without a display: the level marker row, the switching between menu,
 * play, win and lose panels, and the coin labels. Fixtures build small object trees in code, wire
 * the component references by hand and load them into the test engine. Panel changes are then
 * triggered through the menu and through broadcast level events, coin changes through the money
 * manager, and time passes by running frames. The fixtures keep raw pointers to components, while
 * the object trees own them.
 */
#include <gtest/gtest.h>

#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "engine/core/GameStatue.h"
#include "engine/core/ILevelCompleted.h"
#include "engine/core/ILevelFailed.h"
#include "engine/core/IMakeStarted.h"
#include "engine/di/DIContainer.h"
#include "engine/exceptions/NullReferenceException.h"
#include "engine/money/MoneyCounter.h"
#include "engine/money/MoneyExtension.h"
#include "engine/money/MoneyInfo.h"
#include "engine/money/MoneyManager.h"
#include "engine/ui/IGameCanvas.h"
#include "game/level/ILevelsData.h"
#include "game/ui/LevelInfoUI.h"
#include "game/ui/LevelsProgress.h"
#include "game/ui/MainCanvasManager.h"
#include "game/ui/PanelLose.h"
#include "game/ui/PanelMenu.h"
#include "game/ui/PanelPlay.h"
#include "game/ui/PanelWin.h"
#include "game/ui/TotalCoinsCountText.h"
#include "runtime/ui/RectTransform.h"
#include "game/ui/TotalCoinsText.h"
#include "runtime/assets/Template.h"
#include "runtime/scene/GameObject.h"
#include "runtime/ui/Image.h"
#include "runtime/ui/Text.h"
#include "tests/game/GameFixture.h"

namespace {

using Engine::DI::DIContainer;
using Main::UI::LevelInfoUI;
using Main::UI::LevelsProgress;
using runtime::GameObject;

class FixedLevel : public Main::Level::ILevelsData {
public:
    explicit FixedLevel(int level) : m_Level(level) {}
    int playerLevel() override { return m_Level; }
    int idLevel() override { return m_Level - 1; }
    bool isTestingMode() const override { return false; }
    int indexTestLevel() const override { return 0; }
    bool isRandom() override { return false; }
    void LevelCompleted() override { ++m_Level; }
    int KeepLevelInGroup(int) override { return idLevel(); }

private:
    int m_Level;
};

// Counts start commands, so a test can tell one start from none or from two.
class CountingStarter : public Engine::IMakeStarted {
public:
    void MakeStarted() override { ++starts; }
    int starts = 0;
};

// A marker: the number label and the passed and current looks, switched off.
std::shared_ptr<runtime::Template> MarkerTemplate() {
    auto marker = std::make_shared<runtime::Template>();
    marker->SetPath("templates/test/Marker.json");
    // The component's fields refer to the children by id: "label", "passed" and "current" must
    // match the ids given below, or the marker has nothing to write to or switch on.
    marker->SetDescription(
        nlohmann::json{{"name", "Marker"},
                       {"components",
                        {{{"type", "LevelInfoUI"},
                          {"levelText", "label"},
                          {"previousObject", "passed"},
                          {"currentObject", "current"}}}},
                       {"children",
                        {{{"name", "Label"}, {"components", {{{"type", "Text"}, {"id", "label"}}}}},
                         {{"id", "passed"}, {"name", "Passed"}, {"active", false}},
                         {{"id", "current"}, {"name", "Current"}, {"active", false}}}}});
    return marker;
}

class ScreensTest : public game_test::GameTest {
protected:
    // A menu row of markers under a contents object, with its bar.
    std::shared_ptr<GameObject> MakeProgress() {
        auto root = GameObject::Create("Progress");
        // Kept as a raw pointer, valid while the returned root is alive, and replaced by the next
        // call.
        progress = root->AddComponent<LevelsProgress>().get();
        auto contents = GameObject::Create("Contents");
        contents->SetParent(root.get());
        progress->_contents = contents;
        progress->_levelInfoTemplate = MarkerTemplate();
        auto bar = GameObject::Create("Bar");
        bar->SetParent(root.get());
        progress->_progressImage = bar->AddComponent<runtime::Image>();
        return root;
    }

    // The defaulted comparison lets a whole row be checked against its expected list in one
    // EXPECT_EQ.
    struct Marker {
        std::string text;
        bool passed;
        bool current;
        bool operator==(const Marker&) const = default;
    };
    // Reads the row back from the built objects in child order, so a marker in the wrong place
    // fails the comparison as well as one with the wrong look.
    std::vector<Marker> Markers() {
        std::vector<Marker> markers;
        for (const auto& child : progress->_contents.Get()->GetChildren()) {
            auto* info = child->GetComponent<LevelInfoUI>();
            markers.push_back({info->levelText.Get()->GetText(), info->previousObject.Get()->ActiveSelf(),
                               info->currentObject.Get()->ActiveSelf()});
        }
        return markers;
    }

    LevelsProgress* progress = nullptr;
};

// Single digits get a leading zero; from 10 on the number is shown as it is, with no cut at 105.
TEST_F(ScreensTest, TheLevelTextHasTwoDigitsUpToNine) {
    const std::vector<std::pair<int, std::string>> cases = {{1, "LEVEL 01"},  {7, "LEVEL 07"},
                                                            {9, "LEVEL 09"},  {10, "LEVEL 10"},
                                                            {12, "LEVEL 12"}, {105, "LEVEL 105"}};
    for (const auto& [level, text] : cases) EXPECT_EQ(Main::UI::PanelPlay::LevelText(level), text) << level;
}

// Passed and current markers have their looks, and the fill follows.
TEST_F(ScreensTest, MarkerRowShowsThePlayersGroup) {
    struct Case {
        int level;
        std::vector<Marker> markers;
        float fill;
    };
    // Rows hold five levels, starting at 1, 6, 11 and so on, and the fill ends in the middle of
    // the current marker: (position + 0.5) / 5 with the position counted from 0. Level 5 has
    // position 4 and fills 0.9; level 6 opens a new row and fills 0.1. The largest and smallest
    // int both have position 1, so 0.3. Their rows need numbers outside int's range, which is why
    // the labels need a wider type.
    const std::vector<Case> cases = {
        {5,
         {{"1", true, false}, {"2", true, false}, {"3", true, false}, {"4", true, false}, {"5", false, true}},
         0.9f},
        {6,
         {{"6", false, true},
          {"7", false, false},
          {"8", false, false},
          {"9", false, false},
          {"10", false, false}},
         0.1f},
        {1,
         {{"1", false, true},
          {"2", false, false},
          {"3", false, false},
          {"4", false, false},
          {"5", false, false}},
         0.1f},
        // A damaged save at either end of int's range still makes a row, numbered past it.
        {2147483647,
         {{"2147483646", true, false},
          {"2147483647", false, true},
          {"2147483648", false, false},
          {"2147483649", false, false},
          {"2147483650", false, false}},
         0.3f},
        {-2147483647 - 1,
         {{"-2147483649", true, false},
          {"-2147483648", false, true},
          {"-2147483647", false, false},
          {"-2147483646", false, false},
          {"-2147483645", false, false}},
         0.3f},
    };
    for (const Case& c : cases) {
        engine.Load({MakeProgress()});
        auto data = std::make_shared<FixedLevel>(c.level);
        progress->Initialize(data);
        EXPECT_EQ(Markers(), c.markers) << "player level " << c.level;
        EXPECT_NEAR(progress->_progressImage.Get()->FillAmount(), c.fill, 1e-5f)
            << "player level " << c.level;
        // A second call with the same data must reuse the row; building again would leave ten
        // markers.
        progress->Initialize(data);
        EXPECT_EQ(Markers().size(), 5u) << "built once per scene";
    }
}

// Adds the full set of panels to the marker row. A test calls MakeScreens first, as the panel
// pointers are null until then.
class ScreenFlowTest : public ScreensTest {
protected:
    // The screen manager over its four panels and a menu with its marker row; the level data
    // and the start command are registered first, as the composition root does.
    void MakeScreens(bool withLevelData = true) {
        // Dropped first so that a test asking for no level data really finds none registered.
        DIContainer::Clear<Main::Level::ILevelsData>();
        if (withLevelData)
            DIContainer::RegisterAsSingle<Main::Level::ILevelsData>(std::make_shared<FixedLevel>(7));
        DIContainer::RegisterAsSingle<Engine::IMakeStarted>(starter);
        auto root = GameObject::Create("Screens");
        auto progressRoot = MakeProgress();
        // Hangs each panel under the root, which keeps it alive after the local pointer is gone.
        // Just the menu starts active.
        auto panel = [&root](const char* name, bool active) {
            auto object = GameObject::Create(name);
            object->SetParent(root.get());
            object->SetActive(active);
            return object;
        };
        auto menuObject = panel("Menu", true);
        progressRoot->SetParent(menuObject.get());
        menu = menuObject->AddComponent<Main::UI::PanelMenu>().get();
        auto playObject = panel("Play", false);
        play = playObject->AddComponent<Main::UI::PanelPlay>().get();
        auto label = GameObject::Create("LevelText");
        label->SetParent(playObject.get());
        play->_textLevel = label->AddComponent<runtime::Text>();
        win = panel("Win", false)->AddComponent<Main::UI::PanelWin>().get();
        lose = panel("Lose", false)->AddComponent<Main::UI::PanelLose>().get();
        manager = root->AddComponent<Main::UI::MainCanvasManager>().get();
        manager->_menuPanel = runtime::Ref<Main::UI::Panel>::FromRaw(menu);
        manager->_playPanel = runtime::Ref<Main::UI::Panel>::FromRaw(play);
        manager->_winPanel = runtime::Ref<Main::UI::Panel>::FromRaw(win);
        manager->_losePanel = runtime::Ref<Main::UI::Panel>::FromRaw(lose);
        menu->m_MainCanvasManager = runtime::Ref<Main::UI::MainCanvasManager>::FromRaw(manager);
        menu->m_LevelsProgress = runtime::Ref<LevelsProgress>::FromRaw(progress);
        // The references are all set before the tree is loaded, and the manager is injected last,
        // when the registrations above are in place.
        engine.Load({root});
        manager->Inject();
    }
    // Converts seconds to frames at 60 a second. The added half rounds to the nearest frame, since
    // the cast alone would turn a product like 125.99999 into 125.
    void Seconds(float seconds) { engine.Frames(static_cast<int>(seconds * 60.f + 0.5f)); }

    // Created with the fixture, so the count starts at 0 in every test.
    std::shared_ptr<CountingStarter> starter = std::make_shared<CountingStarter>();
    Main::UI::MainCanvasManager* manager = nullptr;
    Main::UI::PanelMenu* menu = nullptr;
    Main::UI::PanelPlay* play = nullptr;
    Main::UI::PanelWin* win = nullptr;
    Main::UI::PanelLose* lose = nullptr;
};

TEST_F(ScreenFlowTest, MenuStartsResultAfterTwoSeconds) {
    MakeScreens();
    EXPECT_EQ(DIContainer::AsSingle<Engine::IGameCanvas>().get(), manager);
    EXPECT_EQ(manager->lastPanel().get(), menu);
    EXPECT_TRUE(menu->isVisible());
    EXPECT_EQ(Markers().size(), 5u) << "the menu built its row when shown";
    engine.Frames(1);

    // Starting from the menu does three things at once: it runs the start command, switches the
    // menu off and shows the play panel.
    menu->StartGame();
    EXPECT_EQ(starter->starts, 1);
    EXPECT_FALSE(menu->GetGameObject().ActiveSelf());
    EXPECT_TRUE(play->isVisible());
    engine.Frames(1);
    EXPECT_EQ(play->_textLevel.Get()->GetText(), "LEVEL 07");

    // Calls every enabled listener of the event; the manager is reached this way and not by a
    // direct call.
    Engine::GameStatue<Engine::ILevelCompleted>::Invoke(
        [](Engine::ILevelCompleted& l) { l.LevelCompleted(); });
    // 1.9 seconds are 114 frames, short of the 120 that make up the two-second delay. The 9 frames
    // added below bring it to 123, just past it.
    Seconds(1.9f);
    EXPECT_FALSE(win->isVisible()) << "not before the delay";
    EXPECT_TRUE(play->GetGameObject().ActiveSelf());
    Seconds(0.15f);
    EXPECT_TRUE(win->isVisible());
    EXPECT_TRUE(win->GetGameObject().ActiveSelf());
    EXPECT_FALSE(play->GetGameObject().ActiveSelf());
    EXPECT_FALSE(lose->isVisible());
}

// A disabled manager no longer listens.
TEST_F(ScreenFlowTest, FailureShowsLosePanelAfterDelay) {
    MakeScreens();
    // Play has to be the current panel first, as it is when a level fails in the game.
    menu->StartGame();
    Engine::GameStatue<Engine::ILevelFailed>::Invoke([](Engine::ILevelFailed& l) { l.LevelFailed(); });
    Seconds(2.1f);
    EXPECT_TRUE(lose->isVisible());
    EXPECT_FALSE(win->isVisible());

    manager->SetEnabled(false);
    // The callback counts whoever is reached, so zero shows that the manager has left the listener
    // list.
    size_t listeners = 0;
    Engine::GameStatue<Engine::ILevelCompleted>::Invoke(
        [&listeners](Engine::ILevelCompleted&) { ++listeners; });
    EXPECT_EQ(listeners, 0u);
}

// The switch is cut short.
TEST_F(ScreenFlowTest, MenuWithoutLevelDataThrows) {
    // Building the screens without level data still succeeds. The marker row just stays
    // uninitialised, and the error comes when the menu is shown and needs the data.
    MakeScreens(false);
    EXPECT_FALSE(progress->isInited());
    EXPECT_THROW(menu->Show(), Engine::Exceptions::NullReferenceException);
}

// Gives each test a money manager holding 1500 coins and a way to build either kind of coin label.
class CoinsTest : public ScreensTest {
protected:
    void SetUp() override {
        auto info = std::make_shared<Engine::MoneyInfo>();
        info->initCoins = 1500;
        // The stored total is reset before the manager is created and woken, so coins left by an
        // earlier test cannot leak into this one.
        Engine::MoneyExtension::ResetMoneyData(*info, "money");
        money = std::make_shared<Engine::MoneyManager>(info);
        money->Inject();
        money->Wake();
    }
    // Puts the label and its text on one object and connects them before loading, so the label can
    // already show the total when this returns.
    template <class T>
    T* MakeLabel() {
        auto object = GameObject::Create("Coins");
        auto* label = object->AddComponent<T>().get();
        label->_textTotalCoins = object->AddComponent<runtime::Text>();
        engine.Load({object});
        return label;
    }
    // Takes the base label type; the counting label derives from it and can be passed too.
    std::string Shown(Main::UI::TotalCoinsText* label) { return label->_textTotalCoins.Get()->GetText(); }

    std::shared_ptr<Engine::MoneyManager> money;
};

// A total is shortened only when nothing is lost: 1500 becomes 1.5K, but 1510 is written out
// because 1.5K would hide the 10.
TEST_F(CoinsTest, LabelAbbreviatesOrShowsExactTotal) {
    auto* label = MakeLabel<Main::UI::TotalCoinsText>();
    EXPECT_EQ(Shown(label), "1.5K");
    money->AddMoney(10);
    EXPECT_EQ(Shown(label), "1510");
    money->RemoveMoney(1500);
    EXPECT_EQ(Shown(label), "10");
    label->SetEnabled(false);
    money->AddMoney(2490);
    EXPECT_EQ(Shown(label), "10") << "a disabled label does not follow";
    // Enabling refreshes the text at once. The 2490 coins added meanwhile make 10 + 2490 = 2500,
    // shown as 2.5K.
    label->SetEnabled(true);
    EXPECT_EQ(Shown(label), "2.5K");
}

TEST_F(CoinsTest, CountingLabelRisesAndJumpsOnLoss) {
    auto* label = MakeLabel<Main::UI::TotalCoinsCountText>();
    EXPECT_EQ(Shown(label), "1.5K");
    money->AddMoney(1000);
    EXPECT_EQ(Shown(label), "1.5K") << "the first step comes one interval later";
    // About half a second in, the count from 1500 to 2500 must be under way but not finished, so
    // the shown total lies strictly between the two.
    engine.Frames(31);
    EXPECT_TRUE(label->counter()->isCounting());
    const int midway = label->counter()->shownTotal();
    EXPECT_GT(midway, 1500);
    EXPECT_LT(midway, 2500);
    // The loss is taken from the real total of 2500 and not from the number on display, which
    // gives 500.
    money->RemoveMoney(2000);
    EXPECT_EQ(Shown(label), "500") << "a loss jumps at once";
    EXPECT_FALSE(label->counter()->isCounting());
    // Waits a second and a half, long enough for a leftover counting step to show itself.
    engine.Frames(90);
    EXPECT_EQ(Shown(label), "500") << "the cancelled count-up does not come back";
}

TEST_F(CoinsTest, AGainSwellsTheLabelForAMomentOnly) {
    auto* label = MakeLabel<Main::UI::TotalCoinsCountText>();
    label->GetGameObject().AddComponent<runtime::RectTransform>();
    // Looks the transform up on each call, so it reads the current scale and not a copy.
    auto scale = [label] { return label->GetGameObject().GetComponent<runtime::RectTransform>()->DrawScale(); };
    money->RemoveMoney(100);
    engine.Frames(5);
    EXPECT_EQ(scale(), 1.f) << "a loss does not swell";
    money->AddMoney(100);
    float largest = 1.f;
    // The peak falls somewhere inside these 30 frames, so the largest scale is tracked. By the end
    // of that half second the scale must be exactly 1 again, with no remainder left from the
    // animation.
    for (int frame = 0; frame < 30; ++frame) {
        engine.Frames(1);
        largest = std::max(largest, scale());
    }
    EXPECT_GT(largest, 1.1f);
    EXPECT_EQ(scale(), 1.f);
}

}  // namespace
