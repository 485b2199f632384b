#pragma once

#include <memory>

#include "engine/ui/IPanel.h"

namespace Engine {

// A canvas that shows and hides panels and remembers the last one switched to.
class IGameCanvas {
public:
    virtual ~IGameCanvas() = default;
    // The target of the most recent switch, or null.
    virtual std::shared_ptr<IPanel> lastPanel() const = 0;
    // Shows a panel not yet visible and tracks it.
    virtual void ShowPanel(const std::shared_ptr<IPanel>& panel) = 0;
    // Hides a visible panel and stops tracking it.
    virtual void HidePanel(const std::shared_ptr<IPanel>& panel) = 0;
    // Hides every tracked live panel and forgets them.
    virtual void HideAllPanels() = 0;
};

}  // namespace Engine
