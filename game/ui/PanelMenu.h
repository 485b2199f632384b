#pragma once

#include <memory>

#include "game/ui/Panel.h"
#include "runtime/scene/Object.h"

namespace Main::Level {
class ILevelsData;
}

namespace Main::UI {

class LevelsProgress;
class MainCanvasManager;

// The menu: the row of level markers and the start button. It stays active as the scene has it.
class PanelMenu : public Panel {
public:
    // Sets isVisible without switching the object on, resolves the level data (null-reference
    // exception when none is registered) and builds the marker row.
    void Show() override;
    // The start button: the screen manager starts the level.
    void StartGame();

    void VisitFields(runtime::FieldVisitor& v) override;

    runtime::Ref<MainCanvasManager> m_MainCanvasManager;
    runtime::Ref<LevelsProgress> m_LevelsProgress;
    std::shared_ptr<Main::Level::ILevelsData> m_LevelsData;
};

}  // namespace Main::UI
