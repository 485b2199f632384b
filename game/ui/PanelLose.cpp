/*
 * Replays the level by loading the scene again.
 */
#include "game/ui/PanelLose.h"

#include "game/GameScenes.h"

namespace Main::UI {

void PanelLose::ReloadScene() {
    GameScenes::ReloadScene(false);
}

}  // namespace Main::UI
