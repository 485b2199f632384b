/*
 * Moves the game between its menu, play, win and lose panels. Enabling subscribes the object to
 * the completed and failed channels and opens the menu; StartGame starts the level and opens the
 * play panel. Either end of a level starts a coroutine that waits before it switches to the
 * matching panel.
 */
#include "game/ui/MainCanvasManager.h"

#include "engine/core/GameStatue.h"
#include "engine/core/IMakeStarted.h"
#include "engine/di/DIContainer.h"
#include "engine/exceptions/NullReferenceException.h"
#include "game/GameScenes.h"
#include "game/ui/Panel.h"
#include "runtime/assets/FieldVisitor.h"

namespace Main::UI {

using Engine::DI::DIContainer;

template <class T>
std::shared_ptr<T> MainCanvasManager::Self() {
    // shared_from_this needs an object already owned by a shared_ptr, so this can't run from a
    // constructor. The cast gives null if the object is no T.
    return std::dynamic_pointer_cast<T>(shared_from_this());
}

void MainCanvasManager::OnEnable() {
    Engine::GameStatue<Engine::ILevelCompleted>::Subscribe(Self<Engine::ILevelCompleted>());
    Engine::GameStatue<Engine::ILevelFailed>::Subscribe(Self<Engine::ILevelFailed>());
    SwitchTo(_menuPanel);
}

void MainCanvasManager::OnDisable() {
    Engine::GameStatue<Engine::ILevelCompleted>::Unsubscribe(Self<Engine::ILevelCompleted>());
    Engine::GameStatue<Engine::ILevelFailed>::Unsubscribe(Self<Engine::ILevelFailed>());
}

void MainCanvasManager::StartGame() {
    auto starter = DIContainer::AsSingle<Engine::IMakeStarted>();
    // Throwing here leaves the current panel in place, since the switch comes last.
    if (!starter) throw Engine::Exceptions::NullReferenceException();
    starter->MakeStarted();
    SwitchTo(_playPanel);
}

void MainCanvasManager::Next() {
    GameScenes::ReloadScene(false);
}

void MainCanvasManager::ReloadScene() {
    GameScenes::ReloadScene(false);
}

void MainCanvasManager::LevelCompleted() {
    StartCoroutine(ShowAfterDelay(_winPanel));
}

void MainCanvasManager::LevelFailed() {
    StartCoroutine(ShowAfterDelay(_losePanel));
}

void MainCanvasManager::Inject() {
    DIContainer::RegisterAsSingle<Engine::IGameCanvas>(Self<Engine::IGameCanvas>());
}

// The panel reference is taken by value so that the coroutine keeps its own copy across the wait;
// a reference parameter could dangle by then.
runtime::Coroutine MainCanvasManager::ShowAfterDelay(runtime::Ref<Panel> panel) {
    co_await runtime::WaitForSeconds{_timeAndShowWinLosePanel};
    SwitchTo(panel);
}

void MainCanvasManager::SwitchTo(const runtime::Ref<Panel>& panel) {
    SwitchPanel(panel.Lock());
}

void MainCanvasManager::VisitFields(runtime::FieldVisitor& v) {
    GameCanvas::VisitFields(v);
    v.Visit("_menuPanel", _menuPanel);
    v.Visit("_playPanel", _playPanel);
    v.Visit("_losePanel", _losePanel);
    v.Visit("_winPanel", _winPanel);
    v.Visit("_timeAndShowWinLosePanel", _timeAndShowWinLosePanel);
}

}  // namespace Main::UI
