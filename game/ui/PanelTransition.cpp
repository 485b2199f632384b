#include "game/ui/PanelTransition.h"

#include "runtime/ui/EventSystem.h"

namespace Main::UI {

void PanelTransition::Begin(float seconds) {
    if (seconds <= 0.f) return;
    if (runtime::EventSystem* events = runtime::EventSystem::Current()) events->HoldOffUiPresses(seconds);
}

}  // namespace Main::UI
