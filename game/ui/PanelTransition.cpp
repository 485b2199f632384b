#include "game/ui/PanelTransition.h"

#include "game/ui/VisualEffects.h"
#include "runtime/scene/GameObject.h"
#include "runtime/ui/EventSystem.h"
#include "runtime/ui/UiFade.h"

namespace Main::UI {

namespace {
// A leaving panel shrinks only a little: it is going, not the point of attention.
constexpr float kHideScale = 0.96f;
}  // namespace

void PanelTransition::Begin(float seconds) {
    if (seconds <= 0.f) return;
    if (runtime::EventSystem* events = runtime::EventSystem::Current()) events->HoldOffUiPresses(seconds);
}

void PanelTransition::Show(runtime::GameObject* panel, float seconds, float showScale) {
    Begin(seconds);
    if (panel == nullptr) return;
    panel->SetActive(true);
    // The fade never outlasts the hold-off, so no press lands while the panel still moves.
    if (VisualEffects::Enabled()) runtime::UiFade::In(*panel, seconds, showScale);
}

void PanelTransition::Grow(runtime::GameObject* part, float seconds, float showScale) {
    if (part != nullptr && VisualEffects::Enabled()) runtime::UiFade::In(*part, seconds, showScale);
}

void PanelTransition::Hide(runtime::GameObject* panel, float seconds) {
    Begin(seconds);
    if (panel == nullptr) return;
    if (VisualEffects::Enabled() && panel->ActiveInHierarchy()) runtime::UiFade::Out(*panel, seconds, kHideScale);
    panel->SetActive(false);
}

}  // namespace Main::UI
