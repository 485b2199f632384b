/*
 * Runs the game headless inside the test process, one fresh engine per session, and steps it frame
 * by frame. The constructor clears process-wide state, registers the libraries, sets the level and
 * starts the engine. Begin or BeginScene then loads a scene and notes the game time from which
 * both timed runs count, so one of them comes first. What happened is read back from log lines
 * gathered by a subscription, which is also how the end of a level is noticed. Two free functions
 * read source files and count levels without needing a session.
 */
#include "tests/levels/LevelSession.h"

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <stdexcept>

#include "apps/integration/AppsIntegration.h"
#include "apps/integration/AppsLibrary.h"
#include "engine/di/DIContainer.h"
#include "game/GameLibrary.h"
#include "game/gameplay/TestLevelOption.h"
#include "game/level/LevelsContainer.h"
#include "game/level/LevelsSettings.h"
#include "runtime/app/Application.h"
#include "runtime/app/CoreLibrary.h"
#include "runtime/app/Engine.h"
#include "runtime/app/ProcessState.h"
#include "runtime/assets/Assets.h"
#include "runtime/assets/FileSystem.h"
#include "runtime/imgui/ImGuiLayer.h"
#include "runtime/input/ScriptedInput.h"
#include "runtime/log/Log.h"
#include "runtime/platform/PlatformOptions.h"
#include "runtime/time/Time.h"

namespace levels_test {

LevelSession::LevelSession(const std::filesystem::path& dataDir, int level, const std::string& screen) {
    runtime::Log::SetEchoToStderr(false);
    if (const char* assets = std::getenv("ROPEGUARD_ASSETS")) runtime::FileSystem::SetAssetsRoot(assets);
    runtime::Application::SetPersistentDataPath(dataDir.string());
    // Assets keep their saved fields' cached values; every session reads its own data folder.
    runtime::Assets::Clear();
    runtime::Application::ResetStartupHooks();
    runtime::RegisterCoreLibrary();
    apps::RegisterAppsLibrary();
    RegisterGameLibrary();
    // Settings assets outlive engines; each session starts from the shipped values.
    auto settings = runtime::Assets::Load<Main::Level::LevelsSettings>(TestLevelOption::kSettingsPath);
    // With a negative level these values stay, so testing mode is off. A level of 0 or more goes
    // through Apply, whose refusal ends construction with its error text.
    settings->isTestingMode = false;
    settings->indexTestLevel = 0;
    if (level >= 0) {
        std::string error;
        if (!TestLevelOption::Apply(level, error)) throw std::runtime_error(error);
    }
    // The integration layer and the input live for the process; each session is a fresh application.
    runtime::ProcessState::ResetAll();
    apps::AppsIntegration::InstallStartupHook();
    // Subscribed before the engine exists, so lines logged while it starts are kept too. Errors
    // and exceptions share one list, and every line also goes into m_Lines whatever its kind.
    m_LogToken = runtime::Log::Subscribe([this](const std::string& text, const std::string&, runtime::LogKind kind) {
        m_Lines.push_back(text);
        if (kind == runtime::LogKind::Error || kind == runtime::LogKind::Exception) m_Errors.push_back(text);
        if (kind == runtime::LogKind::Warning) m_Warnings.push_back(text);
    });
    m_Engine = std::make_unique<runtime::Engine>(runtime::EngineConfig{});
    runtime::PlatformOptions platform;
    platform.window = screen;
    std::string error;
    if (!runtime::StartPlatform(*m_Engine, platform, true, error)) throw std::runtime_error(error);
    m_Engine->AddSubsystem(std::make_shared<runtime::ImGuiLayer>());
}

LevelSession::~LevelSession() {
    // The engine goes first, while the script attached to it still exists. Unsubscribing comes
    // last, so lines logged during teardown still find the vectors alive.
    m_Engine.reset();
    m_Script.reset();
    runtime::Log::Unsubscribe(m_LogToken);
}

void LevelSession::UseScript(const std::string& text, const std::string& label) {
    m_Script = std::make_unique<runtime::ScriptedInput>(runtime::ScriptedInput::Parse(text, label));
    m_Script->Attach(*m_Engine);
}

void LevelSession::Begin() {
    m_Engine->Scenes().LoadScene("Loading");
    // Stops as soon as "Main" is active and gives up quietly after ten frames. The start time is
    // taken afterwards, so the loading frames don't count towards RunUntil.
    for (int frame = 0; frame < 10 && m_Engine->Scenes().ActiveSceneName() != "Main"; ++frame) m_Engine->RunFrame();
    m_Start = runtime::Time::GetTimeAsDouble();
}

void LevelSession::BeginScene(const std::string& scene) {
    m_Engine->Scenes().LoadScene(scene);
    m_Engine->RunFrame();
    m_Start = runtime::Time::GetTimeAsDouble();
}

void LevelSession::Frames(int count) {
    for (int i = 0; i < count; ++i) m_Engine->RunFrame();
}

void LevelSession::RunUntil(double seconds) {
    // The limit is measured from m_Start, not from this call: RunUntil(18.8) followed by
    // RunUntil(20.0) plays only about 1.2 seconds more. A failed script ends the run early.
    while (runtime::Time::GetTimeAsDouble() - m_Start < seconds && (!m_Script || !m_Script->Failed()))
        m_Engine->RunFrame();
}

void LevelSession::RunUntilLevelEnds(double seconds) {
    // Counts from the session's first line, so an end logged before this call is found after one
    // frame. Keeping the index between frames means no line is searched twice.
    size_t checked = 0;
    while (runtime::Time::GetTimeAsDouble() - m_Start < seconds && (!m_Script || !m_Script->Failed())) {
        m_Engine->RunFrame();
        for (; checked < m_Lines.size(); ++checked)
            if (m_Lines[checked].find("ProgressionStatus: Failed") != std::string::npos ||
                m_Lines[checked].find("ProgressionStatus: Completed") != std::string::npos)
                return;
    }
}

bool LevelSession::Logged(const std::string& text) const {
    for (const std::string& line : m_Lines)
        if (line.find(text) != std::string::npos) return true;
    return false;
}

std::string LevelSession::ScriptError() const { return m_Script ? m_Script->Error() : std::string(); }

std::string SourceText(const std::string& relative) {
    // ROPEGUARD_SOURCE wins, then the parent of ROPEGUARD_ASSETS (/src/assets gives /src), then
    // the working directory.
    std::filesystem::path root = ".";
    if (const char* source = std::getenv("ROPEGUARD_SOURCE"))
        root = source;
    else if (const char* assets = std::getenv("ROPEGUARD_ASSETS"))
        root = std::filesystem::path(assets).parent_path();  // the source tree holds assets/
    std::ifstream file(root / relative);
    if (!file) throw std::runtime_error("cannot read " + relative);
    std::stringstream text;
    text << file.rdbuf();
    return text.str();
}

int ShippedLevels() {
    // Repeats the constructor's root and library set-up because tests call this before any session
    // exists.
    if (const char* assets = std::getenv("ROPEGUARD_ASSETS")) runtime::FileSystem::SetAssetsRoot(assets);
    runtime::RegisterCoreLibrary();
    apps::RegisterAppsLibrary();
    RegisterGameLibrary();
    auto container = runtime::Assets::Load<Main::Level::LevelsContainer>(TestLevelOption::kContainerPath);
    // Needs at least one group in the container. The result is a count, so the last level's index
    // is one less.
    return container->levelsGroup.front().totalLevels();
}

}  // namespace levels_test
