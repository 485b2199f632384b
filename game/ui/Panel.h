#pragma once

#include "engine/ui/IPanel.h"
#include "runtime/components/Component.h"

namespace Main::UI {

// Base of the four main panels: shown and hidden by switching its scene object on and off.
class Panel : public runtime::Component, public IPanel {
public:
    bool isVisible() const override { return m_IsVisible; }
    // Sets isVisible and switches the object on.
    void Show() override;
    // Clears isVisible and switches the object off.
    void Hide() override;

protected:
    void isVisible(bool visible) { m_IsVisible = visible; }

private:
    bool m_IsVisible = false;
};

}  // namespace Main::UI
