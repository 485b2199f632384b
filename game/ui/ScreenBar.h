#pragma once

#include <string>
#include <vector>

#include "runtime/components/Component.h"
#include "runtime/imgui/ScreenRect.h"

namespace Main::UI {

// An interface strip that lies over the scene for the whole level (the top bar with the coins,
// the level number and the buttons): the cameras frame the level clear of it. Its object's rect
// transform is the strip.
class ScreenBar : public runtime::Component {
public:
    // The strip on the screen now, in pixels; empty without a rect transform.
    runtime::ScreenRect ScreenRect() const;
};

// A named part of the screen that covers the scene.
struct CoveredStrip {
    std::string name;
    runtime::ScreenRect rect;
};

// What covers the scene on the current screen: every active screen bar (by its object's name)
// and the ad banner ("banner").
std::vector<CoveredStrip> CoveredStrips();

// The rows of the current screen between the strips (top and bottom, in pixels): strips in the
// upper half of the screen push the top down, the others the bottom up.
void OpenRows(float& top, float& bottom);

}  // namespace Main::UI
