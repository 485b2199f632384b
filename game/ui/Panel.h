#pragma once

#include "engine/ui/IPanel.h"
#include "game/ui/PanelTransition.h"
#include "runtime/components/Component.h"

namespace Main::UI {

// Base of the four main panels: shown and hidden by switching its scene object on and off; taps
// on the interface are held off for the transition.
class Panel : public runtime::Component, public IPanel {
public:
    bool isVisible() const override { return m_IsVisible; }
    // Sets isVisible and switches the object on.
    void Show() override;
    // Clears isVisible and switches the object off.
    void Hide() override;

    void VisitFields(runtime::FieldVisitor& v) override;

    // Seconds a show or hide holds taps on the interface off.
    float _transitionSeconds = PanelTransition::kDefaultSeconds;

protected:
    void isVisible(bool visible) { m_IsVisible = visible; }

private:
    bool m_IsVisible = false;
};

}  // namespace Main::UI
