#pragma once

#include "runtime/components/Component.h"
#include "runtime/scene/Object.h"

namespace Main::Store {
class MarketViewPanel;
}

namespace Main::UI {

class MainCanvasManager;
class SettingsView;

// The back key (Android's, or Escape on a desktop). It closes the open store or settings panel;
// on a result panel it goes on as the panel's button; on the menu it leaves the game the way the
// system's back does. During play it does nothing: a level lasts seconds and has no pause screen,
// and the back gesture at a screen edge fires by accident while a rope is dragged there.
class BackKey : public runtime::Component {
public:
    // Handles a press of the back key in this frame.
    void Update() override;
    // What one press does.
    void Press();

    void VisitFields(runtime::FieldVisitor& v) override;

    runtime::Ref<MainCanvasManager> _screens;
    runtime::Ref<Store::MarketViewPanel> _store;
    runtime::Ref<SettingsView> _settings;
};

}  // namespace Main::UI
