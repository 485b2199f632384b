/*
 * Shows and hides panels while keeping a list of those shown through it, which HideAllPanels later
 * walks. SwitchPanel builds on ShowPanel and HidePanel to replace the last panel with another.
 */
#include "engine/ui/GameCanvas.h"

#include <algorithm>

#include "engine/exceptions/NullReferenceException.h"

namespace Engine {

void GameCanvas::ShowPanel(const std::shared_ptr<IPanel>& panel) {
    if (!panel) throw Exceptions::NullReferenceException();
    // A panel that is already visible is not added, which also keeps a second call from listing it
    // twice.
    if (panel->isVisible()) return;
    panel->Show();
    m_ShowingPanels.emplace_back(panel);
}

void GameCanvas::HidePanel(const std::shared_ptr<IPanel>& panel) {
    if (!panel) throw Exceptions::NullReferenceException();
    if (!panel->isVisible()) return;
    panel->Hide();
    auto it = std::find_if(m_ShowingPanels.begin(), m_ShowingPanels.end(),
                           [&](const LiveRef<IPanel>& entry) { return entry.Identity() == panel.get(); });
    if (it != m_ShowingPanels.end()) m_ShowingPanels.erase(it);
}

void GameCanvas::SwitchPanel(const std::shared_ptr<IPanel>& switchToPanel) {
    if (!switchToPanel) throw Exceptions::NullReferenceException();
    // Switching to the panel already shown hides it and shows it again.
    if (std::shared_ptr<IPanel> last = m_LastPanel.Lock()) HidePanel(last);
    m_LastPanel = LiveRef<IPanel>(switchToPanel);
    ShowPanel(switchToPanel);
}

void GameCanvas::HideAllPanels() {
    // A panel's Hide may change the list; walk a copy.
    std::vector<LiveRef<IPanel>> panels = m_ShowingPanels;
    // Entries whose panel is gone fail to lock and are passed over.
    for (const LiveRef<IPanel>& entry : panels)
        if (std::shared_ptr<IPanel> panel = entry.Lock()) panel->Hide();
    m_ShowingPanels.clear();
}

}  // namespace Engine
