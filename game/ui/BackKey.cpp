/*
 * Turns a back press into one action on whatever is open. Press tries the store, the settings, the
 * win panel, the lose panel and last the menu, and the first visible one takes the press, so a
 * single press never closes two things.
 */
#include "game/ui/BackKey.h"

#include "game/GameManager.h"
#include "game/store/MarketViewPanel.h"
#include "game/ui/MainCanvasManager.h"
#include "game/ui/PanelLose.h"
#include "game/ui/PanelMenu.h"
#include "game/ui/PanelWin.h"
#include "game/ui/SettingsView.h"
#include "runtime/app/Application.h"
#include "runtime/assets/FieldVisitor.h"
#include "runtime/input/Input.h"

namespace Main::UI {

void BackKey::Update() {
    using runtime::Input;
    // Joined by "or", so both keys in one frame still make one press.
    if (Input::GetKeyDown(Input::kKeyBack) || Input::GetKeyDown(Input::kKeyEscape)) Press();
}

void BackKey::Press() {
    if (Store::MarketViewPanel* store = _store.Get(); store && store->isVisible()) {
        store->Hide();
        return;
    }
    if (SettingsView* settings = _settings.Get(); settings && settings->isShowed()) {
        settings->Hide();
        return;
    }
    MainCanvasManager* screens = _screens.Get();
    if (screens == nullptr) return;
    if (Panel* win = screens->_winPanel.Get(); win && win->isVisible()) {
        if (auto* panel = dynamic_cast<PanelWin*>(win)) panel->NextLevel();
        // The press ends here even if the visible panel is not a PanelWin, so it cannot fall
        // through to the menu and leave the game.
        return;
    }
    if (Panel* lose = screens->_losePanel.Get(); lose && lose->isVisible()) {
        if (auto* panel = dynamic_cast<PanelLose*>(lose)) panel->ReloadScene();
        return;
    }
    Panel* menu = screens->_menuPanel.Get();
    // The menu passes the press to the system only while the game has not started.
    if (menu && menu->isVisible() && !GameManager::isStarted()) runtime::Application::SystemBack();
}

void BackKey::VisitFields(runtime::FieldVisitor& v) {
    v.Visit("_screens", _screens);
    v.Visit("_store", _store);
    v.Visit("_settings", _settings);
}

}  // namespace Main::UI
