#pragma once

#include "game/ui/Panel.h"

namespace Main::UI {

// The panel shown after a failed level.
class PanelLose : public Panel {
public:
    // The retry button: loads the scene again, which replays the level.
    void ReloadScene();
};

}  // namespace Main::UI
