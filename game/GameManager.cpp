/*
 * Carries a level through MakeStarted, MakeFailed and MakeCompleted: each sets a static flag,
 * sends a progress record and ends by switching to its own state object. The flags belong to the
 * class rather than to an instance, so OnInitialize clears them before the next level. The records
 * are filled by ReadProgress, so the level data and the levels group must be in the container
 * before any of the three calls.
 */
#include "game/GameManager.h"

#include <charconv>
#include <memory>

#include "apps/ads/ADSManager.h"
#include "apps/events/EventsLogger.h"
#include "apps/events/ProgressCompletedInfo.h"
#include "apps/events/ProgressFailedInfo.h"
#include "apps/events/ProgressStartInfo.h"
#include "engine/core/LevelStatueCompleted.h"
#include "engine/core/LevelStatueFailed.h"
#include "engine/core/LevelStatueStarted.h"
#include "engine/core/Timer.h"
#include "engine/di/DIContainer.h"
#include "engine/exceptions/NullReferenceException.h"
#include "engine/input/ControllerInputs.h"
#include "game/level/ILevelsData.h"
#include "game/level/ILevelsGroup.h"

using Engine::DI::DIContainer;

namespace {

// The progression values every record carries.
struct Progress {
    int player = 0;
    int id = 0;
    int loop = 0;
    bool random = false;
    std::string levelName;
};

// Looks both services up afresh on each call and throws when either is absent. The loop counts
// whole passes through the level list: player level 7 with 3 levels gives 7 / 3 = 2, and an empty
// list gives 0 instead of a division by zero.
Progress ReadProgress() {
    auto data = DIContainer::AsSingle<Main::Level::ILevelsData>();
    auto group = DIContainer::AsSingle<Main::Level::ILevelsGroup>();
    if (!data || !group) throw Engine::Exceptions::NullReferenceException();
    Progress progress;
    progress.player = data->playerLevel();
    progress.id = data->idLevel();
    int total = group->totalLevels();
    progress.loop = total == 0 ? 0 : progress.player / total;
    progress.random = data->isRandom();
    progress.levelName = "level_" + std::to_string(progress.id);
    return progress;
}

}  // namespace

GameManager::GameManager()
    : _startStatue(std::make_shared<Main::LevelStatueStarted>()),
      _failedStatue(std::make_shared<Main::LevelStatueFailed>()),
      _completedStatue(std::make_shared<Main::LevelStatueCompleted>()) {}

void GameManager::OnInitialize() {
    s_IsStarted = false;
    s_IsCompleted = false;
    s_IsFailed = false;
    apps::ADSManager::DisplayBanner();
}

void GameManager::Inject() {
    auto self = SharedAs<GameManager>();
    DIContainer::RegisterAsSingle<Engine::IMakeStarted>(self);
    DIContainer::RegisterAsSingle<Engine::IMakeFailed>(self);
    DIContainer::RegisterAsSingle<Engine::IMakeCompleted>(self);
    DIContainer::RegisterAsSingle<GameManager>(self);
}

void GameManager::MakeStarted() {
    s_IsStarted = true;
    // Listeners run before the level data is read, so a change they make to it shows in the start
    // record.
    OnStart.Invoke();
    Progress p = ReadProgress();
    apps::EventsLogger::ProgressStartEvent(std::make_shared<apps::ProgressStartInfo>(
        p.player, p.levelName, p.player, "easy", p.loop, p.random, "standard", "classic"));
    SwitchToStatue(_startStatue);
}

void GameManager::MakeFailed(int progress, const std::string&) {
    // The first ending wins: a failure after a completion, or a second failure, leaves before the
    // flag, the inputs, the record or the state is touched.
    if (isFinished()) return;
    s_IsFailed = true;
    Engine::ControllerInputs::s_EnableInputs = false;
    Progress p = ReadProgress();
    apps::EventsLogger::ProgressFailedEvent(std::make_shared<apps::ProgressFailedInfo>(
        p.player, p.levelName, p.id, "easy", p.loop, p.random, "standard", "standard",
        LevelTimeText(Engine::Timer::LevelTime()), "killed", progress, 0));
    SwitchToStatue(_failedStatue);
}

void GameManager::MakeCompleted() {
    if (isFinished()) return;
    s_IsCompleted = true;
    Engine::ControllerInputs::s_EnableInputs = false;
    // Read before LevelCompleted advances the progression, so the record describes the level just
    // finished.
    Progress p = ReadProgress();
    apps::EventsLogger::ProgressCompletedEvent(std::make_shared<apps::ProgressCompletedInfo>(
        p.player, p.levelName, p.id, "easy", p.loop, p.random, "standard", "standard",
        LevelTimeText(Engine::Timer::LevelTime()), 100, 0));
    DIContainer::AsSingle<Main::Level::ILevelsData>()->LevelCompleted();
    SwitchToStatue(_completedStatue);
}

std::string GameManager::LevelTimeText(float seconds) {
    char buffer[32];
    // Writes no terminating zero, so the string is built from the returned end pointer. 32
    // characters hold any float in this form, and 12.5 becomes "12.5" whatever the locale.
    auto result = std::to_chars(buffer, buffer + sizeof buffer, seconds);
    return std::string(buffer, result.ptr);
}
