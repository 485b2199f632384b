#include <gtest/gtest.h>

#include <string>

#include "game/ui/ClearOfLevel.h"
#include "game/ui/LevelInfoUI.h"
#include "game/ui/PanelPlay.h"
#include "runtime/app/Engine.h"
#include "runtime/scene/GameObject.h"
#include "runtime/ui/Text.h"
#include "tests/levels/LevelSession.h"
#include "tests/support/TestEngine.h"

namespace levels_test {
namespace {

// A --level run on a fresh save: the top bar, the menu card, the highlighted marker and the log
// name the played level, not the saved counter (still 1).
TEST(TestingMode, TheTopBarMarkersAndLogNameThePlayedLevel) {
    testing_support::TempDir data;
    LevelSession session(data.Path(), 3);
    session.UseScript("0.5 tap-ui StartButton\n", "start");
    session.Begin();
    session.Frames(3);
    std::string current;
    for (auto* marker : session.Get().FindObjectsOfType<Main::UI::LevelInfoUI>(true)) {
        runtime::GameObject* shown = marker->currentObject.Get();
        if (shown != nullptr && shown->ActiveSelf() && marker->levelText.Get()) current += marker->levelText.Get()->GetText();
    }
    EXPECT_EQ(current, "4");
    // The menu card's own title, on screens too small for the whole card.
    int titles = 0;
    for (auto* card : session.Get().FindObjectsOfType<Main::UI::ClearOfLevel>(true)) {
        if (runtime::Text* title = card->_compactTitle.Get()) {
            EXPECT_EQ(title->GetText(), "LEVEL 04");
            ++titles;
        }
    }
    EXPECT_EQ(titles, 1);
    session.RunUntil(1.0);
    auto* panel = session.Get().FindObjectOfType<Main::UI::PanelPlay>(true);
    ASSERT_NE(panel, nullptr);
    ASSERT_NE(panel->_textLevel.Get(), nullptr);
    EXPECT_EQ(panel->_textLevel.Get()->GetText(), "LEVEL 04");
    EXPECT_TRUE(session.Logged("Level 'Level3' is loaded (level index 3, testing mode)"));
    EXPECT_TRUE(session.Errors().empty()) << session.Errors().front();
}

}  // namespace
}  // namespace levels_test
