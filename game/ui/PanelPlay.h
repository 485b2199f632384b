#pragma once

#include <string>

#include "game/ui/Panel.h"
#include "runtime/scene/Object.h"

namespace runtime {
class Text;
}

namespace Main::Level {
class ILevelsData;
}

namespace Main::UI {

// The panel during a level: the level number and the restart button.
class PanelPlay : public Panel {
public:
    // Writes the level text from the shown level.
    void Start() override;
    // The restart button: loads the scene again.
    void ReloadScene();

    // "LEVEL 0" then n for n up to 9, else "LEVEL " then n.
    static std::string LevelText(int playerLevel);
    // The level number the top bar and the markers show: the played level in testing mode
    // (index + 1), else the player level.
    static int ShownLevel(Main::Level::ILevelsData& data);

    void VisitFields(runtime::FieldVisitor& v) override;

    runtime::Ref<runtime::Text> _textLevel;
};

}  // namespace Main::UI
