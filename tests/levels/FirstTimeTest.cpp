#include <gtest/gtest.h>

#include <string>

#include "game/GameManager.h"
#include "game/tutorial/TutorialHint.h"
#include "runtime/app/Engine.h"
#include "runtime/scene/GameObject.h"
#include "runtime/ui/Text.h"
#include "tests/levels/LevelSession.h"
#include "tests/support/TestEngine.h"

namespace levels_test {
namespace {

Main::Tutorial::TutorialHint* Hint(LevelSession& session) {
    return session.Get().FindObjectOfType<Main::Tutorial::TutorialHint>();
}

std::string Pointed(LevelSession& session) {
    runtime::GameObject* target = Hint(session)->currentTarget();
    return target ? target->GetName() : "";
}

bool Shows(LevelSession& session, const std::string& text) {
    for (runtime::Text* label : session.Get().FindObjectsOfType<runtime::Text>())
        if (label->GetText() == text) return true;
    return false;
}

// A fresh save: the menu shows level 1, the first level's hand points at the rope to select, then
// at where to send it, and goes once the rope is sent; the win keeps it away for every later run.
TEST(FirstTimeTest, FirstLevelHintsUntilWon) {
    testing_support::TempDir data;
    {
        LevelSession session(data.Path());
        session.UseScript("0.5 tap-ui StartButton\n1.0 tap RopeA\n2.0 tap RopeB\n", "first-time");
        session.Begin();
        session.Frames(5);
        // The menu's marker row starts at level 1 and the first level of the group is the one loaded.
        EXPECT_TRUE(Shows(session, "1"));
        EXPECT_TRUE(session.Logged("Level 'Level0' is loaded"));
        ASSERT_NE(Hint(session), nullptr);
        EXPECT_EQ(Pointed(session), "");  // the menu is up: nothing to tap in the level yet
        session.RunUntil(0.8);
        EXPECT_TRUE(Shows(session, "LEVEL 01"));
        EXPECT_EQ(Pointed(session), "RopeA");
        session.RunUntil(1.5);
        EXPECT_EQ(Pointed(session), "RopeB");
        session.RunUntil(2.5);
        EXPECT_EQ(Pointed(session), "");
        EXPECT_FALSE(Hint(session)->isDone());
        session.RunUntilLevelEnds(20.0);
        EXPECT_TRUE(GameManager::isCompleted());
        EXPECT_TRUE(Hint(session)->isDone());
        EXPECT_EQ(session.ScriptError(), "");
    }
    LevelSession again(data.Path(), 0);
    again.UseScript("0.5 tap-ui StartButton\n", "again");
    again.Begin();
    again.RunUntil(1.0);
    ASSERT_NE(Hint(again), nullptr);
    EXPECT_TRUE(GameManager::isPlaying());
    EXPECT_EQ(Pointed(again), "");
}

// The box tutorial points at each box in turn, then at the end point; a level lost after a send
// (one box alone) shows the hand again on the next try.
TEST(FirstTimeTest, BoxLevelHintsBoxesThenEndPoint) {
    testing_support::TempDir data;
    {
        LevelSession lost(data.Path(), 1);
        lost.UseScript("0.5 tap-ui StartButton\n1.0 tap BoxA\n1.5 tap EndA\n", "lost");
        lost.Begin();
        lost.RunUntil(0.8);
        EXPECT_EQ(Pointed(lost), "BoxA");
        lost.RunUntilLevelEnds(20.0);
        EXPECT_TRUE(GameManager::isFailed());
        EXPECT_FALSE(Hint(lost)->isDone());
    }
    LevelSession session(data.Path(), 1);
    session.UseScript("0.5 tap-ui StartButton\n1.0 tap BoxA\n1.5 tap BoxB\n2.0 tap EndA\n", "boxes");
    session.Begin();
    session.RunUntil(0.8);
    EXPECT_EQ(Pointed(session), "BoxA");
    session.RunUntil(1.2);
    EXPECT_EQ(Pointed(session), "BoxB");
    session.RunUntil(1.7);
    EXPECT_EQ(Pointed(session), "EndA");
    session.RunUntil(2.5);
    EXPECT_EQ(Pointed(session), "");
    session.RunUntilLevelEnds(20.0);
    EXPECT_TRUE(Hint(session)->isDone());
}

}  // namespace
}  // namespace levels_test
