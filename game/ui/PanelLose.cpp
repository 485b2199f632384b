/*
 * Fills in the reason label from the runner's death before the panel appears, and reloads the
 * scene for a retry.
 */
#include "game/ui/PanelLose.h"

#include "game/GameScenes.h"
#include "game/gameplay/Player.h"
#include "runtime/app/Engine.h"
#include "runtime/assets/FieldVisitor.h"
#include "runtime/ui/Text.h"

namespace Main::UI {

void PanelLose::Show() {
    const Player* runner = runtime::FindObjectOfType<Player>();
    if (runtime::Text* reason = _reason.Get(); reason && runner) {
        if (runner->death() == Player::Death::Caught) reason->SetText(_caughtText);
        if (runner->death() == Player::Death::Rope) reason->SetText(_ropeText);
    }
    // Runs even when the label or the runner is missing, so the panel still appears, just without
    // a new reason.
    Panel::Show();
}

void PanelLose::ReloadScene() {
    GameScenes::ReloadScene(false);
}

void PanelLose::VisitFields(runtime::FieldVisitor& v) {
    Panel::VisitFields(v);
    v.Visit("_reason", _reason);
    v.Visit("_caughtText", _caughtText);
    v.Visit("_ropeText", _ropeText);
}

}  // namespace Main::UI
