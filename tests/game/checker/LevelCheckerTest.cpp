/*
 * Builds small levels as scene text, alters them in one respect per case and compares what the
 * level checker reports with the expected wording. Sound lists the objects of a good level, one
 * text per list element, and With, Without and Replace return changed copies of such a list. Each
 * test joins the texts with commas, loads them through the gameplay fixture and runs a few frames
 * before it calls the checker. The parameterised cases look at the first problem alone, while the
 * visibility and tap tests gather findings and compare the whole joined list.
 */
#include "game/checker/LevelChecker.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "runtime/app/Application.h"
#include "tests/game/gameplay/GameplayFixture.h"

namespace gameplay_test {
namespace {

// The fixture's file texts, outside the fixture.
struct Texts : GameplayTest {
    using GameplayTest::Ground;
    using GameplayTest::RunnerText;
};

// The id doubles as the name, so a case can expect the same word in a message, as with BoxB. The
// position is pasted in unquoted and has to be a JSON array such as "[0, 0, 14]".
std::string Object(const std::string& id, const std::string& templ, const std::string& position) {
    return R"({"template": "templates/gameplay/)" + templ + R"(.json", "id": ")" + id + R"(", "name": ")" + id +
           R"(", "position": )" + position + "}";
}

// The ends are given as ids of other objects, so both must be in the same level: Rope1 needs Post
// and RopeA.
std::string Rope(const std::string& id, const std::string& from, const std::string& to) {
    return R"({"id": ")" + id + R"(", "name": ")" + id + R"(", "components": [{"type": "Rope", "start": ")" + from +
           R"(", "end": ")" + to + R"(", "particleCount": 16, "radius": 0.07, "particleMass": 0.1}]})";
}

// The enemy sits at offset zero from its group, so the group's position is the enemy's too: "[45,
// 0, 10]" puts Enemy0 at x 45.
std::string Enemies(const std::string& position) {
    return R"({"id": "group", "name": "Group", "position": )" + position + R"(, "components": [{"type": "EnemyActivator"}],
        "children": [)" + Object("Enemy0", "Enemy", "[0, 0, 0]") + "]}";
}

std::string Solver() {
    return R"({"id": "solver", "name": "Solver", "components": [{"type": "RopeSolver"}, {"type": "SolverProvider"},
                                                                 {"type": "RopeCollisionDetection"}]})";
}

struct Fixture {
    // Becomes the last part of the test's name, so it must be unique and made of letters and
    // digits.
    const char* name;
    std::vector<std::string> objects;
    // The problem expected first; empty for a sound level.
    std::string problem;
};

// The result is one list element holding the way-points as well as the runner. Dropping or
// replacing it therefore takes the whole path along, and no way-point is left behind without its
// runner.
std::string Runner(float speed = 2.5f, std::vector<std::string> points = {"[0, 0, -4]", "[0, 0, 18]"}) {
    return Texts::RunnerText("[0, 0, -4]", points, speed);
}

// A level as the checker wants it: enemies near the path, two rope anchors with a rope off the
// path, a box with its end point.
std::vector<std::string> Sound() {
    // The order matters, because cases replace elements by index: 1 is the runner with its path, 2
    // the finish line and 10 the enemy group. Insert new objects at the end or adjust those
    // indices. No rope is tied to RopeB, so a case can drop it without leaving a rope that names a
    // missing end.
    return {Texts::Ground(),     Runner(),
            Object("Finish", "FinishLine", "[0, 0, 14]"),
            Solver(),
            Object("Post", "Post", "[5, 0.9, 4]"),
            Object("RopeA", "RopeObstacle", "[-4, 0.9, 8]"),
            Object("RopeB", "RopeObstacle", "[5, 0.9, 12]"),
            Rope("Rope1", "Post", "RopeA"),
            Object("BoxA", "ControllBox", "[-5, 0.5, 2]"),
            Object("EndA", "EndPoint", "[-6, 0.5, 10]"),
            Enemies("[8, 0, 10]")};
}

std::vector<std::string> Without(std::vector<std::string> objects, const std::string& id) {
    // The search includes the closing quote, so "runner" does not match the id "runnerBody". It
    // looks through the whole text of an element, so an id nested in a group would remove the
    // entire group.
    std::erase_if(objects, [&](const std::string& text) { return text.find("\"id\": \"" + id + "\"") != std::string::npos; });
    return objects;
}

std::vector<std::string> With(std::vector<std::string> objects, std::vector<std::string> more) {
    objects.insert(objects.end(), more.begin(), more.end());
    return objects;
}

std::vector<std::string> Replace(std::vector<std::string> objects, size_t index, std::string text) {
    objects[index] = std::move(text);
    return objects;
}

// The parameter comes through WithParamInterface because GameplayTest already derives from
// ::testing::Test; TestWithParam would add a second such base.
class LevelCheckerTest : public GameplayTest, public ::testing::WithParamInterface<Fixture> {};

TEST_P(LevelCheckerTest, FindsTheProblem) {
    std::string text;
    // No comma goes before the first object, since Load puts its own between the flow objects and
    // this text.
    for (const std::string& object : GetParam().objects) text += (text.empty() ? "" : ",\n") + object;
    Load(text);
    // The navigation surface is built on the first frame, so the checker must not be asked before
    // frames have run.
    engine.Frames(3);
    std::vector<std::string> problems = Main::Checker::LevelChecker::Check();
    if (GetParam().problem.empty()) {
        EXPECT_TRUE(problems.empty()) << problems.front();
    } else {
        // Stops the test here when nothing was found, as front() on an empty list is undefined.
        ASSERT_FALSE(problems.empty());
        EXPECT_NE(problems.front().find(GetParam().problem), std::string::npos) << problems.front();
    }
}

// The ground is 60 wide around the origin, so its edges lie at x -30 and 30. An enemy at x 45 is
// beyond it; the island spans x 41 to 49 with its top at height 0, so the same enemy then has
// ground but no way across. An enemy at x -28.5 shuffled by -2 lands at -30.5, outside, while a
// shuffle by -1 gives -29.5, still over the ground.
INSTANTIATE_TEST_SUITE_P(
    Levels, LevelCheckerTest,
    ::testing::Values(
        Fixture{"Sound", Sound(), ""},
        Fixture{"NoRunner", Without(Sound(), "runner"), "no runner"},
        Fixture{"OneWayPoint", Replace(Sound(), 1, Runner(2.5f, {"[0, 0, -4]"})), "no path"},
        Fixture{"NoFinishLine", Without(Sound(), "Finish"), "no finish line"},
        Fixture{"FinishBesideThePath", Replace(Sound(), 2, Object("Finish", "FinishLine", "[12, 0, 10]")),
                "the finish line is not on the path"},
        Fixture{"FinishAtTheEnd", Replace(Sound(), 2, Object("Finish", "FinishLine", "[0, 0, 18]")),
                "at the end of the path"},
        Fixture{"FinishAtTheStart", Replace(Sound(), 2, Object("Finish", "FinishLine", "[0, 0, -3.5]")),
                "starts on the finish line"},
        Fixture{"EnemyOffTheMesh", Replace(Sound(), 10, Enemies("[45, 0, 10]")), "is off the navigation mesh"},
        // Near the ground's edge, only the shuffles towards it leave the mesh.
        Fixture{"EnemyShuffledOffTheMesh", Replace(Sound(), 10, Enemies("[-28.5, 0, 10]")),
                "enemy Enemy0 is off the navigation mesh when shuffled by (x -2, z -2) (x -2, z -1) (x -2, z 0) "
                "(x -2, z 1)"},
        Fixture{"EnemyOnAnIsland",
                With(Replace(Sound(), 10, Enemies("[45, 0, 10]")),
                     {R"({"id": "island", "name": "Island", "position": [45, -0.5, 10],
                          "components": [{"type": "BoxCollider", "size": [8, 1, 8]}]})"}),
                "cannot reach the runner's path"},
        Fixture{"LoneRopeObstacle", Without(Sound(), "RopeB"), "has no other rope obstacle"},
        Fixture{"BoxWithoutEndPoint", Without(Sound(), "EndA"), "boxes but no end point"},
        Fixture{"BoxOnTheStart", With(Sound(), {Object("BoxB", "ControllBox", "[0, 0.5, -3]")}),
                "BoxB overlaps the path at the runner's start"},
        Fixture{"RopeAcrossTheStart",
                With(Sound(), {Object("PostL", "Post", "[-3, 0.9, -2.5]"), Object("PostR", "Post", "[3, 0.9, -2.5]"),
                               Rope("Rope2", "PostL", "PostR")}),
                "Rope2 overlaps the path at the runner's start"}),
    [](const ::testing::TestParamInfo<Fixture>& info) { return std::string(info.param.name); });

// The sound level seen by a camera as the old fixed view saw it (45 degrees down from behind the
// start), under a canvas with a 190-unit top bar; one box beside the field, one far down it, the
// enemies well to the left. The taller screen sees a narrower field.
class LevelVisibility : public GameplayTest {};

TEST_F(LevelVisibility, FindsWhatEachScreenHides) {
    std::vector<std::string> objects = With(Replace(Sound(), 10, Enemies("[-30, 0, 10]")), {
        R"({"name": "Main Camera", "tag": "MainCamera", "position": [0, 12, -10], "rotation": [45, 0, 0],
            "components": [{"type": "Camera"}]})",
        R"({"name": "Screens", "components": [{"type": "Canvas", "screenMatchMode": 1},
              {"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0]}],
            "children": [{"name": "TopBar", "components": [
              {"type": "RectTransform", "anchorMin": [0, 1], "anchorMax": [1, 1], "sizeDelta": [0, 190],
               "anchoredPosition": [0, -95]}, {"type": "ScreenBar"}]}]})",
        Object("BoxBeside", "ControllBox", "[20, 0.5, 6]"), Object("BoxFar", "ControllBox", "[0, 0.5, 28]")});
    std::string text;
    for (const std::string& object : objects) text += (text.empty() ? "" : ",\n") + object;
    Load(text);
    engine.Frames(2);
    // Shared by both screen sizes, so that a problem seen on each can be joined into one line.
    std::vector<std::pair<std::string, std::string>> findings;
    for (auto [width, height] : {std::pair{1080, 1920}, std::pair{1080, 2400}}) {
        runtime::Screen::SetSize(width, height);
        Main::Checker::LevelChecker::CheckVisibility(findings);
    }
    // The screen size is static state that outlives this test, and the tap test expects 1080x1920
    // in its message without setting it.
    runtime::Screen::SetSize(1080, 1920);
    std::vector<std::string> problems = Main::Checker::LevelChecker::JoinByScreen(findings);
    // The width per height falls from 0.5625 to 0.45 on the taller screen, so BoxA at x -5 and
    // EndA at x -6 are lost there only. They come last because the first screen did not report
    // them.
    EXPECT_EQ(problems, (std::vector<std::string>{"BoxBeside is off screen at 1080x1920 and 1080x2400",
                                                  "BoxFar is under the top bar at 1080x1920 and 1080x2400",
                                                  "enemy Enemy0 starts off screen at 1080x1920 and 1080x2400",
                                                  "BoxA is off screen at 1080x2400", "EndA is off screen at 1080x2400"}));
}

// The same view with the game's tap settings: a box far down the field shows under the top bar,
// where a finger cannot reach its area; every other target takes a full finger-sized area.
TEST_F(LevelVisibility, FindsTargetsAFingerCannotReach) {
    // The canvas carries an id here because TapLayers refers to it by that id.
    std::vector<std::string> objects = With(Sound(), {
        R"({"name": "Main Camera", "tag": "MainCamera", "position": [0, 12, -10], "rotation": [45, 0, 0],
            "components": [{"type": "Camera"}]})",
        R"({"name": "Screens", "components": [{"type": "Canvas", "id": "canvas", "screenMatchMode": 1},
              {"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0]}],
            "children": [{"name": "TopBar", "components": [
              {"type": "RectTransform", "anchorMin": [0, 1], "anchorMax": [1, 1], "sizeDelta": [0, 190],
               "anchoredPosition": [0, -95]}, {"type": "ScreenBar"}]}]})",
        R"({"name": "Taps", "components": [{"type": "TapLayers", "_canvas": "canvas"}]})",
        Object("BoxFar", "ControllBox", "[0, 0.5, 24]")});
    std::string text;
    for (const std::string& object : objects) text += (text.empty() ? "" : ",\n") + object;
    Load(text);
    engine.Frames(2);
    std::vector<std::pair<std::string, std::string>> findings;
    Main::Checker::LevelChecker::CheckTaps(findings);
    EXPECT_EQ(Main::Checker::LevelChecker::JoinByScreen(findings),
              (std::vector<std::string>{"BoxFar's tap area is smaller than 64 px at 1080x1920"}));
    // A limit of 63 keeps the measured area a full pixel below the 64 px in the message, so a near
    // miss does not pass.
    EXPECT_LT(Main::Checker::LevelChecker::SmallestTapArea(), 63.f);
}

}  // namespace
}  // namespace gameplay_test
