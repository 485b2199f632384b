/*
 * Hands over to the main scene as soon as the component starts.
 */
#include "game/ui/LoadingView.h"

#include "game/GameScenes.h"

namespace Main::UI {

void LoadingView::Start() {
    GameScenes::LoadMainScene();
}

}  // namespace Main::UI
