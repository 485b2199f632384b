#pragma once

#include <memory>
#include <vector>

#include "engine/di/LiveRef.h"
#include "engine/ui/IGameCanvas.h"
#include "runtime/components/Component.h"

namespace Engine {

// Base of screen managers: shows and hides panels, tracks those it has shown, and switches one
// panel at a time.
class GameCanvas : public runtime::Component, public IGameCanvas {
public:
    std::shared_ptr<IPanel> lastPanel() const override { return m_LastPanel.Lock(); }
    // Throws a null-reference exception for a missing panel.
    void ShowPanel(const std::shared_ptr<IPanel>& panel) override;
    // Throws a null-reference exception for a missing panel.
    void HidePanel(const std::shared_ptr<IPanel>& panel) override;
    void HideAllPanels() override;
    // Hides the last panel (if any), then shows this one and remembers it.
    void SwitchPanel(const std::shared_ptr<IPanel>& switchToPanel);

protected:
    // Panels shown through this canvas and not hidden through it, in the order shown.
    std::vector<LiveRef<IPanel>> m_ShowingPanels;

private:
    LiveRef<IPanel> m_LastPanel;
};

}  // namespace Engine
