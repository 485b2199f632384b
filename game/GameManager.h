#pragma once

#include <memory>
#include <string>

#include "engine/core/CoreManager.h"
#include "engine/core/IGameStatue.h"
#include "engine/core/IMakeCompleted.h"
#include "engine/core/IMakeFailed.h"
#include "engine/core/IMakeStarted.h"
#include "engine/di/IDependency.h"
#include "game/common/ActionList.h"

// Runs one level from its start to its end: keeps the level flags, reports the progress records,
// advances the progression on completion and switches the level states.
class GameManager : public Engine::CoreManager<GameManager>,
                    public Engine::IMakeStarted,
                    public Engine::IMakeFailed,
                    public Engine::IMakeCompleted,
                    public Engine::DI::IDependency {
public:
    GameManager();

    // The level has been started.
    static bool isStarted() { return s_IsStarted; }
    static void isStarted(bool value) { s_IsStarted = value; }
    // The level has been completed.
    static bool isCompleted() { return s_IsCompleted; }
    static void isCompleted(bool value) { s_IsCompleted = value; }
    // The level has been failed.
    static bool isFailed() { return s_IsFailed; }
    static void isFailed(bool value) { s_IsFailed = value; }
    // Failed or completed.
    static bool isFinished() { return s_IsFailed || s_IsCompleted; }
    // Started and not finished.
    static bool isPlaying() { return s_IsStarted && !isFinished(); }

    // Starts the level: callbacks, start record, started state (no guard against a second start).
    void MakeStarted() override;
    // Fails the level unless it is finished; the reason is not reported.
    void MakeFailed(int progress, const std::string& reason) override;
    // Completes the level unless it is finished, and advances the progression.
    void MakeCompleted() override;
    // Registers itself as the single IMakeStarted, IMakeFailed, IMakeCompleted and GameManager.
    void Inject() override;

    // The level time as reported: shortest text that reads back to the same float, '.' separated.
    static std::string LevelTimeText(float seconds);

    // Called when the level starts.
    Main::ActionList<> OnStart;

protected:
    // Clears the level flags and asks for the banner.
    void OnInitialize() override;

private:
    static inline bool s_IsStarted = false;
    static inline bool s_IsCompleted = false;
    static inline bool s_IsFailed = false;

    std::shared_ptr<Engine::IGameStatue> _startStatue;
    std::shared_ptr<Engine::IGameStatue> _failedStatue;
    std::shared_ptr<Engine::IGameStatue> _completedStatue;
};
