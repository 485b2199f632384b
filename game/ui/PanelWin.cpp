/*
 * Moves on from a won level by loading the scene again.
 */
#include "game/ui/PanelWin.h"

#include "game/GameScenes.h"

namespace Main::UI {

void PanelWin::NextLevel() {
    GameScenes::ReloadScene(false);
}

}  // namespace Main::UI
