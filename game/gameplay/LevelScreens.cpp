/*
 * Switches between the four panels of a level. Start shows the menu, StartLevel the play panel,
 * and Update polls the GameManager for the end of the level and then shows the result. Each switch
 * goes through Show, which keeps at most one panel's object active.
 */
#include "game/gameplay/LevelScreens.h"

#include <string>

#include "engine/core/IMakeStarted.h"
#include "engine/di/DIContainer.h"
#include "game/GameManager.h"
#include "game/GameScenes.h"
#include "game/level/ILevelsData.h"
#include "runtime/assets/FieldVisitor.h"
#include "runtime/scene/GameObject.h"
#include "runtime/time/Time.h"
#include "runtime/ui/Text.h"
#include "runtime/ui/UiMethods.h"

using Engine::DI::DIContainer;

void LevelScreens::RegisterMethods() {
    runtime::UiMethods::Register<LevelScreens>("StartLevel", &LevelScreens::StartLevel);
    runtime::UiMethods::Register<LevelScreens>("ReloadLevel", &LevelScreens::ReloadLevel);
}

void LevelScreens::Start() {
    Show(_menuPanel.Get());
    if (runtime::Text* text = _levelText.Get())
        if (auto data = DIContainer::AsSingle<Main::Level::ILevelsData>())
            text->SetText("Level " + std::to_string(data->playerLevel()));
}

void LevelScreens::Update() {
    if (m_Shown || !GameManager::isFinished()) return;
    m_EndedFor += runtime::Time::DeltaTime();
    // The time adds up only after the level has finished. With a delay of 2 seconds and frames of
    // 0.5, the sum reaches 2.0 on the fourth such frame and the panel appears.
    if (m_EndedFor < _timeAndShowWinLosePanel) return;
    // Latches the result, so later frames return early and do not show the panel again.
    m_Shown = true;
    Show(GameManager::isCompleted() ? _winPanel.Get() : _losePanel.Get());
}

void LevelScreens::StartLevel() {
    // A second press after the level has started must not start it again.
    if (GameManager::isStarted()) return;
    if (auto starter = DIContainer::AsSingle<Engine::IMakeStarted>()) starter->MakeStarted();
    Show(_playPanel.Get());
}

void LevelScreens::ReloadLevel() { GameScenes::ReloadScene(false); }

void LevelScreens::Show(runtime::GameObject* panel) {
    // Turns the given panel on and the others off in one pass; a null panel hides them all.
    for (const auto* reference : {&_menuPanel, &_playPanel, &_winPanel, &_losePanel})
        if (runtime::GameObject* each = reference->Get()) each->SetActive(each == panel);
}

void LevelScreens::VisitFields(runtime::FieldVisitor& v) {
    Component::VisitFields(v);
    v.Visit("_menuPanel", _menuPanel);
    v.Visit("_playPanel", _playPanel);
    v.Visit("_winPanel", _winPanel);
    v.Visit("_losePanel", _losePanel);
    v.Visit("_levelText", _levelText);
    v.Visit("_timeAndShowWinLosePanel", _timeAndShowWinLosePanel);
}
