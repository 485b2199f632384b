#pragma once

#include <vector>

#include "engine/ui/IPanel.h"
#include "game/ui/PanelTransition.h"
#include "runtime/components/Component.h"
#include "runtime/scene/Object.h"

namespace runtime {
class GameObject;
}

namespace Main::Store {

class StoreViewPanel;

// The store window: its tabs and the random-buy button. Sits on an object that stays active; the
// window itself is a child switched on and off.
class MarketViewPanel : public runtime::Component, public IPanel {
public:
    // Sets up every tab once per scene.
    void Start() override;

    bool isVisible() const override { return m_IsVisible; }
    bool isInited() const { return m_IsInited; }
    // Opens the window on the default tab.
    void Show() override;
    // Hides the current tab and shows tab idPanel.
    void ShowStore(int idPanel);
    // Closes the window and its tab.
    void Hide() override;
    // The random-buy button: a random grant on the current tab.
    void OnClickRandomBuy();

    // The tab shown now, or null.
    StoreViewPanel* currentPanelView() const { return m_CurrentPanelView.Get(); }

    void VisitFields(runtime::FieldVisitor& v) override;

    int _indexDefaultPanel = 0;
    runtime::Ref<runtime::GameObject> _myPanel;
    std::vector<runtime::Ref<StoreViewPanel>> _storesPanels;
    // Seconds opening or closing holds taps on the interface off.
    float _transitionSeconds = UI::PanelTransition::kDefaultSeconds;

private:
    void Initialize();

    runtime::Ref<StoreViewPanel> m_CurrentPanelView;
    bool m_IsInited = false;
    bool m_IsVisible = false;
};

}  // namespace Main::Store
