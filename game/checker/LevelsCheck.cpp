#include "game/checker/LevelsCheck.h"

#include <cstdint>
#include <ostream>

#include "game/checker/LevelChecker.h"
#include "game/gameplay/TestLevelOption.h"
#include "game/level/Level.h"
#include "game/level/LevelsContainer.h"
#include "runtime/app/Application.h"
#include "runtime/app/Engine.h"
#include "runtime/assets/Assets.h"
#include "runtime/assets/LoadError.h"
#include "runtime/camera/CameraBrain.h"
#include "runtime/input/Input.h"
#include "runtime/log/Log.h"
#include "runtime/time/Random.h"

namespace Main::Checker {
namespace {

// Frames allowed for "Loading" to forward to "Main" and the level to be created.
constexpr int kLoadFrames = 30;
// Frames after the level exists: its navigation mesh is built on the first, ropes settle after.
constexpr int kSettleFrames = 3;
constexpr uint64_t kSeed = 1;

std::string Join(const std::vector<std::string>& problems) {
    std::string text;
    for (const std::string& problem : problems) text += (text.empty() ? "" : "; ") + problem;
    return text;
}

}  // namespace

std::vector<std::string> LevelsCheck::CheckLevel(int index) {
    std::vector<std::string> problems;
    // Assets keep what earlier levels changed in them; each level starts from the files.
    runtime::Assets::Clear();
    runtime::Input::Reset();
    // Enemies take shuffled places when created; one seed makes every check see the same level.
    runtime::Random::InitState(kSeed);
    std::string error;
    if (!TestLevelOption::Apply(index, error)) return {error};
    int token = runtime::Log::Subscribe([&problems](const std::string& text, const std::string&, runtime::LogKind kind) {
        if (kind == runtime::LogKind::Error || kind == runtime::LogKind::Exception) problems.push_back(text);
    });
    {
        runtime::Engine engine(runtime::EngineConfig{});
        // The level is looked at through the camera its views place.
        runtime::CameraBrain::Install(engine);
        engine.Scenes().LoadScene("Loading");
        int frames = 0;
        while (frames < kLoadFrames && engine.FindObjectOfType<Main::Level::Level>() == nullptr) {
            engine.RunFrame();
            ++frames;
        }
        if (engine.FindObjectOfType<Main::Level::Level>() == nullptr) {
            if (!engine.Scenes().LastError().empty()) problems.push_back(engine.Scenes().LastError());
            problems.push_back("the level was not created");
        } else {
            for (int i = 0; i < kSettleFrames; ++i) engine.RunFrame();
            for (std::string& problem : LevelChecker::Check()) problems.push_back(std::move(problem));
            // The level as each screen shows it once the frame has placed the camera for it.
            const int width = runtime::Screen::Width();
            const int height = runtime::Screen::Height();
            std::vector<std::pair<std::string, std::string>> hidden;
            for (const LevelChecker::Screen& screen : LevelChecker::Screens()) {
                runtime::Screen::SetSize(screen.width, screen.height);
                // The camera moves on the first frame, the menu follows it on the next.
                engine.RunFrame();
                engine.RunFrame();
                LevelChecker::CheckVisibility(hidden);
                LevelChecker::CheckTaps(hidden);
                LevelChecker::CheckMenu(hidden);
            }
            runtime::Screen::SetSize(width, height);
            for (std::string& problem : LevelChecker::JoinByScreen(hidden)) problems.push_back(std::move(problem));
        }
    }
    runtime::Log::Unsubscribe(token);
    return problems;
}

int LevelsCheck::Run(std::ostream& out) {
    int total = 0;
    try {
        auto container = runtime::Assets::Load<Main::Level::LevelsContainer>(TestLevelOption::kContainerPath);
        if (container && !container->levelsGroup.empty()) total = container->levelsGroup.front().totalLevels();
    } catch (const runtime::LoadError& failure) {
        out << "levels: " << failure.what() << '\n';
        return 1;
    }
    if (total == 0) {
        out << "levels: the level group is empty\n";
        return 1;
    }
    int failed = 0;
    for (int index = 0; index < total; ++index) {
        std::vector<std::string> problems = CheckLevel(index);
        out << "level " << index << ": " << (problems.empty() ? "ok" : Join(problems)) << '\n';
        if (!problems.empty()) ++failed;
    }
    return failed == 0 ? 0 : 1;
}

}  // namespace Main::Checker
