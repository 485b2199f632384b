/*
 * Runs the opening of the game in a live engine: it loads the Loading scene, replays a timed text
 * script as input, and checks scene, buttons, label and log at chosen moments. The fixture's
 * constructor prepares assets, input, log capture and platform; the test must then create and
 * attach the script before RunUntil drives the frames. Each check therefore sees the state left by
 * the last frame run. Captured log text serves both the level-loaded checks and the final check
 * for errors.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "game/GameManager.h"
#include "game/GameScenes.h"
#include "game/gameplay/TestLevelOption.h"
#include "game/level/LevelsSettings.h"
#include "runtime/assets/Assets.h"
#include "runtime/input/Input.h"
#include "runtime/input/ScriptedInput.h"
#include "runtime/log/Log.h"
#include "runtime/platform/PlatformOptions.h"
#include "runtime/scene/GameObject.h"
#include "runtime/time/Time.h"
#include "runtime/ui/Text.h"
#include "tests/game/GameFixture.h"

namespace {

// A file that cannot be opened gives an empty string and no error, so the script would then hold
// only the lines the caller appends.
std::string SourceText(const std::string& relative) {
    std::ifstream file(std::string(ROPEGUARD_SOURCE_DIR) + "/" + relative);
    std::stringstream text;
    text << file.rdbuf();
    return text.str();
}

class ScreensEndToEndTest : public game_test::GameTest {
protected:
    ScreensEndToEndTest() {
        // Assets keep their saved fields' cached values across engines; this run reads its own folder.
        runtime::Assets::Clear();
        RegisterGameLibrary();
        auto settings = runtime::Assets::Load<Main::Level::LevelsSettings>(TestLevelOption::kSettingsPath);
        settings->isTestingMode = false;
        runtime::Input::Reset();
        // Subscribed before the platform starts, so its messages are captured too. The handler
        // holds this fixture's pointer, so the destructor must unsubscribe it.
        m_Token = runtime::Log::Subscribe(
            [this](const std::string& text, const std::string&, runtime::LogKind kind) {
                lines.push_back(text);
                if (kind == runtime::LogKind::Error || kind == runtime::LogKind::Exception)
                    errors.push_back(text);
            });
        runtime::PlatformOptions options;
        std::string error;
        EXPECT_TRUE(runtime::StartPlatform(engine.Get(), options, true, error)) << error;
    }
    ~ScreensEndToEndTest() override { runtime::Log::Unsubscribe(m_Token); }

    // The argument is a point on the unscaled clock, not a duration: RunUntil(2.0) after
    // RunUntil(0.4) adds about 1.6 seconds. A failed script ends the loop early, so the checks
    // that follow can print its error.
    void RunUntil(double seconds) {
        while (runtime::Time::UnscaledTimeAsDouble() < seconds && !script->Failed()) engine.Get().RunFrame();
    }
    bool Logged(const std::string& text) const {
        for (const auto& line : lines)
            if (line.find(text) != std::string::npos) return true;
        return false;
    }
    bool Shown(const std::string& name) { return engine.Get().FindGameObject(name) != nullptr; }
    std::string LevelLabel() {
        runtime::GameObject* label = engine.Get().FindGameObject("LevelText");
        return label != nullptr ? label->GetComponent<runtime::Text>()->GetText() : "(hidden)";
    }

    std::unique_ptr<runtime::ScriptedInput> script;
    std::vector<std::string> lines;
    std::vector<std::string> errors;

private:
    int m_Token = 0;
};

// Start by button, win by script, wait, then Next.
TEST_F(ScreensEndToEndTest, StartWinThenNextPlaysNextLevel) {
    // The first level's winning script, then the win panel's and the menu's buttons by name.
    const std::string text =
        SourceText("tests/levels/level_0.win") + "\n17.0 tap-ui NextButton\n18.0 tap-ui StartButton\n";
    script = std::make_unique<runtime::ScriptedInput>(runtime::ScriptedInput::Parse(text, "level_0.win"));
    script->Attach(engine.Get());
    engine.Get().Scenes().LoadScene("Loading");
    RunUntil(0.4);
    ASSERT_EQ(engine.Get().Scenes().ActiveSceneName(), GameScenes::s_MainScene);
    EXPECT_TRUE(Logged("Level 'Level0' is loaded"));
    EXPECT_TRUE(Shown("StartButton"));

    RunUntil(2.0);
    EXPECT_TRUE(GameManager::isStarted());
    EXPECT_FALSE(Shown("StartButton")) << "the menu made way for the play panel";
    EXPECT_EQ(LevelLabel(), "LEVEL 01");

    // Falls before the script's tap on NextButton at 17.0, while the win panel is still up; 19.0
    // below lies after both added taps.
    RunUntil(16.5);
    ASSERT_TRUE(GameManager::isCompleted()) << script->Error();
    EXPECT_TRUE(Shown("NextButton")) << "the win panel, two seconds after the finish";
    EXPECT_FALSE(Shown("RetryButton"));

    RunUntil(19.0);
    ASSERT_TRUE(script->Finished()) << script->Error();
    EXPECT_TRUE(Logged("Level 'Level1' is loaded"));
    EXPECT_EQ(LevelLabel(), "LEVEL 02");
    // The message is evaluated only when the check fails, so front() is not reached on an empty
    // list.
    EXPECT_TRUE(errors.empty()) << errors.front();
}

}  // namespace
