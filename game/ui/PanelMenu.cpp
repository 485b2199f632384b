/*
 * Fills the menu with the player's level progress when shown and passes the start button's tap on
 * to the screen manager. The level data is fetched on the first Show and kept for later ones.
 */
#include "game/ui/PanelMenu.h"

#include "engine/di/DIContainer.h"
#include "engine/exceptions/NullReferenceException.h"
#include "game/level/ILevelsData.h"
#include "game/ui/LevelsProgress.h"
#include "game/ui/MainCanvasManager.h"
#include "runtime/assets/FieldVisitor.h"

namespace Main::UI {

void PanelMenu::Show() {
    isVisible(true);
    if (!m_LevelsData) {
        m_LevelsData = Engine::DI::DIContainer::AsSingle<Main::Level::ILevelsData>();
        // Thrown before the row is touched, so Initialize is never handed null data from here.
        if (!m_LevelsData) throw Engine::Exceptions::NullReferenceException();
    }
    if (auto* progress = m_LevelsProgress.Get()) progress->Initialize(m_LevelsData);
}

void PanelMenu::StartGame() {
    if (auto* manager = m_MainCanvasManager.Get()) manager->StartGame();
}

void PanelMenu::VisitFields(runtime::FieldVisitor& v) {
    Panel::VisitFields(v);
    v.Visit("m_MainCanvasManager", m_MainCanvasManager);
    v.Visit("m_LevelsProgress", m_LevelsProgress);
}

}  // namespace Main::UI
