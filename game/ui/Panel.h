#pragma once

#include <vector>

#include "engine/ui/IPanel.h"
#include "game/ui/PanelTransition.h"
#include "runtime/components/Component.h"
#include "runtime/scene/Object.h"

namespace runtime {
class GameObject;
}

namespace Main::UI {

// Base of the four main panels: shown and hidden by switching its scene object on and off; taps
// on the interface are held off for the transition, over which the panel fades in or out.
class Panel : public runtime::Component, public IPanel {
public:
    bool isVisible() const override { return m_IsVisible; }
    // Sets isVisible and switches the object on.
    void Show() override;
    // Clears isVisible and switches the object off.
    void Hide() override;

    void VisitFields(runtime::FieldVisitor& v) override;

    // Seconds a show or hide holds taps on the interface off (and the panel fades).
    float _transitionSeconds = PanelTransition::kDefaultSeconds;
    // Scale the panel grows from as it comes in.
    float _showScale = PanelTransition::kDefaultShowScale;
    // Parts that grow in, each about its own pivot, while the panel only fades (a card over a
    // full-screen dim); without any the whole panel grows.
    std::vector<runtime::Ref<runtime::GameObject>> _grow;

protected:
    void isVisible(bool visible) { m_IsVisible = visible; }

private:
    bool m_IsVisible = false;
};

}  // namespace Main::UI
