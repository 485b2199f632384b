/*
 * Runs levels in a headless engine and reports what happened as plain structs of names, numbers
 * and outcomes. Open resets state shared by the whole process and builds a new engine. Inspect
 * then steps frames until a level object exists and copies names out of it, while Play and Trace
 * both go through Run, which feeds a script as input and checks the game's result after each
 * frame. Prepare has to come before these, as it registers the libraries the engine works with.
 * Assets, input, random numbers, time and the win and loss flags are reached through static calls,
 * so plays must follow one another, not overlap.
 */
#include "tools/level_solver/LevelRun.h"

#include <cstdio>
#include <memory>
#include <stdexcept>

#include "apps/integration/AppsLibrary.h"
#include "game/GameLibrary.h"
#include "game/GameManager.h"
#include "game/gameplay/ControllBox.h"
#include "game/gameplay/EndPoint.h"
#include "game/gameplay/Player.h"
#include "game/gameplay/RopeCollisionDetection.h"
#include "game/gameplay/RopeObstacle.h"
#include "game/gameplay/SolverProvider.h"
#include "game/gameplay/TestLevelOption.h"
#include "game/gameplay/main/Enemy.h"
#include "game/level/Level.h"
#include "game/level/LevelsContainer.h"
#include "runtime/app/Application.h"
#include "runtime/app/CoreLibrary.h"
#include "runtime/app/Engine.h"
#include "runtime/assets/Assets.h"
#include "runtime/input/Input.h"
#include "runtime/input/ScriptedInput.h"
#include "runtime/log/Log.h"
#include "runtime/physics/ColliderRegistry.h"
#include "runtime/platform/PlatformOptions.h"
#include "runtime/rope/Rope.h"
#include "runtime/rope/RopeSolver.h"
#include "runtime/scene/GameObject.h"
#include "runtime/time/Random.h"
#include "runtime/time/Time.h"
#include "engine/di/DIContainer.h"

namespace level_solver {
namespace {

// A fresh engine on the level, with the shipped settings re-read.
std::unique_ptr<runtime::Engine> Open(int level, std::string& error) {
    // These three belong to the process, not to an engine, so they are reset before the new one is
    // built; otherwise a play could start with what the last one left behind.
    runtime::Assets::Clear();
    runtime::Application::ResetStartupHooks();
    runtime::Input::Reset();
    // The level choice has to be in place before the platform starts. On failure the caller gets
    // null and finds the reason in error.
    if (!TestLevelOption::Apply(level, error)) return nullptr;
    auto engine = std::make_unique<runtime::Engine>(runtime::EngineConfig{});
    runtime::PlatformOptions platform;
    if (!runtime::StartPlatform(*engine, platform, true, error)) return nullptr;
    return engine;
}

// Copies the names, so the list stays valid after the engine is gone. Objects that share a name
// each add an entry.
template <class T>
std::vector<std::string> Names(runtime::Engine& engine) {
    std::vector<std::string> names;
    for (T* component : engine.FindObjectsOfType<T>()) names.push_back(component->GetGameObject().GetName());
    return names;
}

// Writes one trace line: time, runner, enemies, then the result once there is one. Positions are x
// and z; the height is left out. A missing runner is skipped.
void Print(runtime::Engine& engine, double seconds) {
    std::printf("%6.2f", seconds);
    if (Player* runner = engine.FindObjectOfType<Player>()) {
        glm::vec3 at = runner->GetTransform().GetPosition();
        std::printf(" runner (%.1f, %.1f)", at.x, at.z);
    }
    // A ragdolled enemy stays in the list with a mark, as in "name-dead(1.0, 2.0)".
    for (main::Enemy* enemy : engine.FindObjectsOfType<main::Enemy>()) {
        glm::vec3 at = enemy->GetTransform().GetPosition();
        std::printf(" %s%s(%.1f, %.1f)", enemy->GetGameObject().GetName().c_str(), enemy->isRagdoll() ? "-dead" : "", at.x,
                    at.z);
    }
    std::printf("%s%s\n", GameManager::isCompleted() ? " COMPLETED" : "", GameManager::isFailed() ? " FAILED" : "");
}

// Watches the level's rope solver for a rope touching the runner closely enough to kill it.
class RopeWitness {
public:
    // Subscribes once the level's solver exists; true from then on.
    bool Attach() {
        // Run calls this before each frame, so without the flag the solver would collect one more
        // subscription per frame.
        if (m_Attached) return true;
        // Before the level has loaded there may be no provider or no solver; false then means try
        // again on a later frame.
        auto provider = Engine::DI::DIContainer::AsSingle<SolverProvider>();
        runtime::RopeSolver* solver = provider ? provider->Solver() : nullptr;
        if (solver == nullptr) return false;
        // The callback holds a bare pointer to this object, so the witness must not be moved or
        // destroyed while frames still run.
        solver->SubscribeCollision([this](runtime::RopeSolver& from, const std::vector<runtime::RopeContact>& contacts) {
            runtime::ColliderRegistry* registry = from.GetColliderRegistry();
            if (registry == nullptr) return;
            for (const runtime::RopeContact& contact : contacts) {
                // A contact at exactly the kill distance does not count, and the negated test also
                // drops a distance that is not a number.
                if (!(contact.distance < RopeCollisionDetection::kKillDistance)) continue;
                runtime::GameObject* touched = registry->GetGameObject(contact.bodyB);
                if (touched != nullptr && touched->GetLayer() == Player::kLayer) m_TouchedRunner = true;
            }
        });
        m_Attached = true;
        return true;
    }
    bool TouchedRunner() const { return m_TouchedRunner; }

private:
    bool m_Attached = false;
    // Set once and never cleared, so a touch in an earlier frame is still known when the failure
    // is read.
    bool m_TouchedRunner = false;
};

}  // namespace

// The caller owns the folder: main names it after the process id and deletes it at the end, which
// keeps the saves of separate runs apart.
void LevelRun::Prepare(const std::string& dataDir) {
    runtime::Log::SetEchoToStderr(false);
    runtime::Application::SetPersistentDataPath(dataDir);
    runtime::RegisterCoreLibrary();
    apps::RegisterAppsLibrary();
    RegisterGameLibrary();
}

// Counts the first group alone. A container that is missing or has no groups gives 0, so a loop up
// to this count does nothing.
int LevelRun::LevelCount() {
    auto container = runtime::Assets::Load<Main::Level::LevelsContainer>(TestLevelOption::kContainerPath);
    return container && !container->levelsGroup.empty() ? container->levelsGroup.front().totalLevels() : 0;
}

LevelTargets LevelRun::Inspect(int level) {
    LevelTargets targets;
    auto engine = Open(level, targets.error);
    if (!engine) return targets;
    engine->Scenes().LoadScene("Loading");
    // The level appears some frames after the scene is requested, so frames run until it is found,
    // 30 at most. The lookup is repeated below because the loop may also have ended on the count.
    for (int i = 0; i < 30 && engine->FindObjectOfType<Main::Level::Level>() == nullptr; ++i) engine->RunFrame();
    Main::Level::Level* created = engine->FindObjectOfType<Main::Level::Level>();
    if (created == nullptr) {
        targets.error = "the level was not created";
        return targets;
    }
    switch (created->kind()) {
        case Main::Level::LevelKind::Ropes: targets.kind = "ropes"; break;
        case Main::Level::LevelKind::Boxes: targets.kind = "boxes"; break;
        case Main::Level::LevelKind::RopesAndBoxes: targets.kind = "ropes and boxes"; break;
        case Main::Level::LevelKind::None: targets.kind = "nothing"; break;
    }
    targets.ropes = Names<RopeObstacle>(*engine);
    targets.boxes = Names<ControllBox>(*engine);
    targets.endPoints = Names<EndPoint>(*engine);
    // Both ends are added, whatever kind of object they are, and an object holding two ropes
    // appears twice. TapSearch only asks whether a name is present, so neither matters there.
    for (runtime::Rope* rope : engine->FindObjectsOfType<runtime::Rope>())
        for (runtime::GameObject* end : {rope->GetStart(), rope->GetEnd()})
            if (end != nullptr) targets.tethered.push_back(end->GetName());
    return targets;
}

Outcome LevelRun::Play(int level, const std::string& script, uint64_t seed, double limit) {
    return Run(level, script, seed, limit, false);
}

Outcome LevelRun::Trace(int level, const std::string& script, uint64_t seed, double limit) {
    return Run(level, script, seed, limit, true);
}

Outcome LevelRun::Run(int level, const std::string& script, uint64_t seed, double limit, bool trace) {
    Outcome outcome;
    auto engine = Open(level, outcome.error);
    if (!engine) {
        outcome.kind = Outcome::Kind::ScriptFailed;
        return outcome;
    }
    // Seeding comes before the scene loads, so random draws made while the level is set up follow
    // the seed as well as those made during play.
    runtime::Random::InitState(seed);
    runtime::ScriptedInput input(runtime::ScriptedInput::Parse(script, "solver"));
    input.Attach(*engine);
    engine->Scenes().LoadScene("Loading");
    engine->RunFrame();
    // Taken after the first frame, so that frame's time is not part of the reported seconds or of
    // the limit.
    double start = runtime::Time::GetTimeAsDouble();
    int frames = 0;
    RopeWitness witness;
    while (true) {
        // Tried before the frame runs, so contacts are heard from the first frame that starts with
        // a solver in place.
        witness.Attach();
        engine->RunFrame();
        outcome.seconds = runtime::Time::GetTimeAsDouble() - start;
        // The counter only advances when tracing, and a line comes out at frames 30, 60, 90 and so
        // on.
        if (trace && ++frames % 30 == 0) Print(*engine, outcome.seconds);
        // The order of the checks decides ties: a script error outranks any result, and a win
        // outranks a loss seen in the same frame.
        if (input.Failed()) {
            outcome.kind = Outcome::Kind::ScriptFailed;
            outcome.error = input.Error();
            break;
        }
        if (GameManager::isCompleted()) {
            outcome.kind = Outcome::Kind::Won;
            break;
        }
        if (GameManager::isFailed()) {
            outcome.kind = Outcome::Kind::Lost;
            // A rope contact kills at once, so one seen by the failing frame is what killed.
            outcome.cause = witness.TouchedRunner() ? Outcome::Cause::Rope : Outcome::Cause::Enemy;
            break;
        }
        // Checked last, so a win or loss in the frame that reaches the limit still counts. Leaving
        // here keeps the kind Undecided.
        if (outcome.seconds >= limit) break;
    }
    if (trace) Print(*engine, outcome.seconds);
    return outcome;
}

}  // namespace level_solver
