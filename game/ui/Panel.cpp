#include "game/ui/Panel.h"

#include "runtime/assets/FieldVisitor.h"
#include "runtime/scene/GameObject.h"

namespace Main::UI {

void Panel::Show() {
    PanelTransition::Begin(_transitionSeconds);
    isVisible(true);
    GetGameObject().SetActive(true);
}

void Panel::Hide() {
    PanelTransition::Begin(_transitionSeconds);
    isVisible(false);
    GetGameObject().SetActive(false);
}

void Panel::VisitFields(runtime::FieldVisitor& v) {
    Component::VisitFields(v);
    v.Visit("_transitionSeconds", _transitionSeconds);
}

}  // namespace Main::UI
