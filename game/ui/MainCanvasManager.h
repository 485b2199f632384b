#pragma once

#include <memory>

#include "engine/core/ILevelCompleted.h"
#include "engine/core/ILevelFailed.h"
#include "engine/di/IDependency.h"
#include "engine/ui/GameCanvas.h"
#include "runtime/coroutines/Coroutine.h"
#include "runtime/scene/Object.h"

namespace Main::UI {

class Panel;

// The game's screen manager: the menu at scene start, the play panel once started, and the win or
// lose panel a delay after the level ends.
class MainCanvasManager : public Engine::GameCanvas,
                          public Engine::ILevelCompleted,
                          public Engine::ILevelFailed,
                          public Engine::DI::IDependency {
public:
    // Subscribes to the level channels, then switches to the menu.
    void OnEnable() override;
    // Leaves both level channels.
    void OnDisable() override;

    // Starts the level through the container's IMakeStarted, then switches to the play panel.
    void StartGame();
    // Loads the scene again (next level after a completion).
    void Next();
    // Loads the scene again.
    void ReloadScene();

    // Shows the win panel after the delay.
    void LevelCompleted() override;
    // Shows the lose panel after the delay.
    void LevelFailed() override;
    // Registers itself as the single IGameCanvas.
    void Inject() override;

    void VisitFields(runtime::FieldVisitor& v) override;

    runtime::Ref<Panel> _menuPanel;
    runtime::Ref<Panel> _playPanel;
    runtime::Ref<Panel> _losePanel;
    runtime::Ref<Panel> _winPanel;
    float _timeAndShowWinLosePanel = 2.f;

private:
    runtime::Coroutine ShowAfterDelay(runtime::Ref<Panel> panel);
    void SwitchTo(const runtime::Ref<Panel>& panel);
    template <class T>
    std::shared_ptr<T> Self();
};

}  // namespace Main::UI
