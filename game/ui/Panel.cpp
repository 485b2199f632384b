/*
 * Ties a panel's visible flag to its timed transition, on the way in and out.
 */
#include "game/ui/Panel.h"

#include "runtime/assets/FieldVisitor.h"
#include "runtime/scene/GameObject.h"

namespace Main::UI {

void Panel::Show() {
    isVisible(true);
    // With parts to grow, the panel itself stays at scale 1, so the two growths don't multiply:
    // 0.9 on both would start a part at 0.81.
    PanelTransition::Show(&GetGameObject(), _transitionSeconds, _grow.empty() ? _showScale : 1.f);
    for (const auto& part : _grow) PanelTransition::Grow(part.Get(), _transitionSeconds, _showScale);
}

void Panel::Hide() {
    isVisible(false);
    PanelTransition::Hide(&GetGameObject(), _transitionSeconds);
}

void Panel::VisitFields(runtime::FieldVisitor& v) {
    Component::VisitFields(v);
    v.Visit("_transitionSeconds", _transitionSeconds);
    v.Visit("_showScale", _showScale);
    v.Visit("_grow", _grow);
}

}  // namespace Main::UI
