#pragma once

#include <string>

#include "game/ui/Panel.h"

namespace runtime {
class Text;
}

namespace Main::UI {

// The panel shown after a failed level, saying in a few words what ended the run.
class PanelLose : public Panel {
public:
    // Words the reason for the runner's death, then shows the panel.
    void Show() override;
    // The retry button: loads the scene again, which replays the level.
    void ReloadScene();

    void VisitFields(runtime::FieldVisitor& v) override;

    // The label saying what happened; its own text stays when the cause is unknown.
    runtime::Ref<runtime::Text> _reason;
    std::string _caughtText = "Caught by an enemy";
    std::string _ropeText = "Hit by a rope";
};

}  // namespace Main::UI
