#include "game/ui/Panel.h"

#include "runtime/scene/GameObject.h"

namespace Main::UI {

void Panel::Show() {
    isVisible(true);
    GetGameObject().SetActive(true);
}

void Panel::Hide() {
    isVisible(false);
    GetGameObject().SetActive(false);
}

}  // namespace Main::UI
