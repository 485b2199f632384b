#pragma once

// A full-screen panel that shows and hides itself.
class IPanel {
public:
    virtual ~IPanel() = default;
    // True while the panel counts itself as shown.
    virtual bool isVisible() const = 0;
    // Makes the panel visible.
    virtual void Show() = 0;
    // Makes the panel invisible.
    virtual void Hide() = 0;
};
