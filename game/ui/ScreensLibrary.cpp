/*
 * Makes the screen components and their button operations known to the runtime by name. One
 * function fills two tables: the type registry, which pairs a string with a component class, and
 * the UI methods, which pair a class and a string with a member function. Names and classes that
 * are looked up through these tables have to be registered first.
 */
#include "game/ui/ScreensLibrary.h"

#include "game/ui/BackKey.h"
#include "game/ui/ClearOfLevel.h"
#include "game/ui/GameFeedback.h"
#include "game/ui/LevelInfoUI.h"
#include "game/ui/LevelsProgress.h"
#include "game/ui/LoadingView.h"
#include "game/ui/MainCanvasManager.h"
#include "game/ui/MenuHint.h"
#include "game/ui/PanelLose.h"
#include "game/ui/PanelMenu.h"
#include "game/ui/PanelPlay.h"
#include "game/ui/PanelWin.h"
#include "game/ui/ScreenBar.h"
#include "game/ui/SelectionPulse.h"
#include "game/ui/SettingsView.h"
#include "game/ui/TotalCoinsCountText.h"
#include "game/ui/TotalCoinsText.h"
#include "runtime/assets/TypeRegistry.h"
#include "runtime/ui/UiMethods.h"

void RegisterScreensLibrary() {
    using namespace Main::UI;
    // Bound by reference so that the entries go into the registry itself and not into a copy.
    auto& registry = runtime::TypeRegistry::Get();
    // The strings are independent of the C++ identifiers: renaming a class does not change the
    // name it is registered under.
    registry.Register<Panel>("Panel");
    registry.Register<PanelMenu>("PanelMenu");
    registry.Register<PanelPlay>("PanelPlay");
    registry.Register<PanelWin>("PanelWin");
    registry.Register<PanelLose>("PanelLose");
    registry.Register<MainCanvasManager>("MainCanvasManager");
    registry.Register<LevelsProgress>("LevelsProgress");
    registry.Register<LevelInfoUI>("LevelInfoUI");
    registry.Register<SettingsView>("SettingsView");
    registry.Register<TotalCoinsText>("TotalCoinsText");
    registry.Register<TotalCoinsCountText>("TotalCoinsCountText");
    registry.Register<LoadingView>("LoadingView");
    registry.Register<GameFeedback>("GameFeedback");
    registry.Register<MenuHint>("MenuHint");
    registry.Register<ClearOfLevel>("ClearOfLevel");
    registry.Register<BackKey>("BackKey");
    registry.Register<ScreenBar>("ScreenBar");
    registry.Register<SelectionPulse>("SelectionPulse");

    using runtime::UiMethods;
    // The class is part of each registration, so a name may repeat: "StartGame" is registered for
    // PanelMenu, which forwards the call, and for MainCanvasManager, which does the work.
    UiMethods::Register<PanelMenu>("StartGame", &PanelMenu::StartGame);
    UiMethods::Register<PanelPlay>("ReloadScene", &PanelPlay::ReloadScene);
    UiMethods::Register<PanelWin>("NextLevel", &PanelWin::NextLevel);
    UiMethods::Register<PanelLose>("ReloadScene", &PanelLose::ReloadScene);
    UiMethods::Register<MainCanvasManager>("StartGame", &MainCanvasManager::StartGame);
    UiMethods::Register<MainCanvasManager>("Next", &MainCanvasManager::Next);
    UiMethods::Register<MainCanvasManager>("ReloadScene", &MainCanvasManager::ReloadScene);
    // SwitchAudio and SwitchVibrate are left out because SettingsView::Start attaches them to
    // their buttons itself.
    UiMethods::Register<SettingsView>("SwitchPanel", &SettingsView::SwitchPanel);
    UiMethods::Register<SettingsView>("Show", &SettingsView::Show);
    UiMethods::Register<SettingsView>("Hide", &SettingsView::Hide);
}
