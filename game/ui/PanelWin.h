#pragma once

#include "game/ui/Panel.h"

namespace Main::UI {

// The panel shown after a completed level.
class PanelWin : public Panel {
public:
    // The next button: loads the scene again, which plays the next level.
    void NextLevel();
};

}  // namespace Main::UI
