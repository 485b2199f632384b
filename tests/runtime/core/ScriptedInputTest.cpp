/*
 * Checks the input script in two halves: the parser, which turns text into timed actions or a
 * refusal with source name and line, and the player, which feeds those actions into the global
 * Input state one Step at a time. Both the Input state and the object resolver are shared by the
 * process.
 */
#include <gtest/gtest.h>

#include "runtime/input/Input.h"
#include "runtime/input/ScriptedInput.h"

using runtime::ScriptedInput;

namespace {

TEST(ScriptedInputTest, ParsesActionsRefusesBadLines) {
    auto actions = ScriptedInput::Parse(
        "# a comment\n0.5 tap-ui StartButton\n2 tap RopeA # trailing\n3.1 tap-at 540 1200\n4 down 1 2\n4.2 move 3 4\n4.4 up 5 6\n",
        "win.txt");
    ASSERT_EQ(actions.size(), 6u);
    EXPECT_EQ(actions[0].kind, runtime::ScriptAction::Kind::TapUi);
    EXPECT_EQ(actions[0].target, "StartButton");
    EXPECT_EQ(actions[1].line, 3);
    EXPECT_FLOAT_EQ(actions[2].position.y, 1200.f);
    struct Case {
        const char* text;
        const char* message;
    };
    const Case bad[] = {
        {"1 jump", "s:1: unknown action 'jump'"},
        {"x tap A", "s:1: expected a time in seconds such as 2 or 0.5, got 'x'"},
        {"1e300 tap A", "s:1: expected a time in seconds such as 2 or 0.5, got '1e300'"},
        {"0x10 tap A", "s:1: expected a time in seconds such as 2 or 0.5, got '0x10'"},
        {"1.2.3 tap A", "s:1: expected a time in seconds such as 2 or 0.5, got '1.2.3'"},
        {"-1 tap A", "s:1: times cannot be negative"},
        {"2 tap A\n1 tap B", "s:2: lines must be in time order"},
        {"1 tap-at 5", "s:1: 'tap-at' needs two pixel coordinates"},
        {"1 tap", "s:1: 'tap' needs an object name"},
        {"1 tap A B", "s:1: unexpected 'B'"},
    };
    for (const Case& c : bad) {
        try {
            ScriptedInput::Parse(c.text, "s");
            // Reached only if Parse accepted the text.
            ADD_FAILURE() << c.text;
        } catch (const runtime::ScriptError& e) {
            EXPECT_STREQ(e.what(), c.message);
        }
    }
    // Far larger than any script: refused before it is read line by line.
    EXPECT_THROW(ScriptedInput::Parse(std::string(2 << 20, '#'), "s"), runtime::ScriptError);
}

// An unknown name fails.
TEST(ScriptedInputTest, TapPressesThenReleases) {
    runtime::Input::Reset();
    ScriptedInput::SetObjectResolver([](const std::string& name) -> std::optional<glm::vec2> {
        if (name == "RopeA") return glm::vec2(10, 20);
        return std::nullopt;
    });
    // Both taps are due at time 0, but a tap takes two steps, press then release, so the unknown
    // name is not reached until the third Step.
    ScriptedInput script(ScriptedInput::Parse("0 tap RopeA\n0 tap Ghost", "s"));
    script.Step(0.0);
    EXPECT_TRUE(runtime::Input::GetMouseButtonDown(0));
    EXPECT_EQ(runtime::Input::MousePosition(), glm::vec2(10, 20));
    // Ends the frame so that the press is no longer new when the release is checked.
    runtime::Input::EndFrame();
    script.Step(0.0);
    EXPECT_TRUE(runtime::Input::GetMouseButtonUp(0));
    runtime::Input::EndFrame();
    script.Step(0.0);
    EXPECT_TRUE(script.Failed());
    EXPECT_NE(script.Error().find("'Ghost'"), std::string::npos);
    // Clears the process-wide resolver so that later tests do not find this one.
    ScriptedInput::SetObjectResolver(nullptr);
}

}  // namespace
