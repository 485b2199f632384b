#include <gtest/gtest.h>

#include <string>

#include "game/level/Level.h"
#include "game/ui/MenuHint.h"
#include "runtime/app/Engine.h"
#include "runtime/ui/Text.h"
#include "tests/levels/LevelSession.h"
#include "tests/support/TestEngine.h"

namespace levels_test {
namespace {

using Main::Level::LevelKind;

TEST(MenuHint, EveryLevelGetsTheHintOfWhatItHolds) {
    const int total = ShippedLevels();
    // The first levels teach ropes, then boxes, then both.
    const LevelKind first[] = {LevelKind::Ropes, LevelKind::Boxes, LevelKind::RopesAndBoxes};
    for (int level = 0; level < total; ++level) {
        testing_support::TempDir data;
        LevelSession session(data.Path(), level);
        session.Begin();
        session.Frames(2);
        auto* hint = session.Get().FindObjectOfType<Main::UI::MenuHint>();
        auto* placed = session.Get().FindObjectOfType<Main::Level::Level>();
        ASSERT_NE(hint, nullptr);
        ASSERT_NE(placed, nullptr) << level;
        LevelKind kind = placed->kind();
        if (level < 3) {
            EXPECT_EQ(kind, first[level]) << level;
        }
        EXPECT_NE(kind, LevelKind::None) << "level " << level << " has nothing to move";
        // A level's own hint says more than its kind's: the box tutorial needs both of its boxes.
        EXPECT_EQ(hint->_text->GetText(), placed->_hint.empty() ? hint->HintFor(kind) : placed->_hint) << level;
        if (level == 1) {
            EXPECT_EQ(hint->_text->GetText(), "Tap both boxes, then the green pad");
        }
    }
}

}  // namespace
}  // namespace levels_test
