/*
 * Works out which parts of the screen are covered and which rows stay open. CoveredStrips gathers
 * the rectangles of the active bars and the banner, and OpenRows narrows the full screen height by
 * each of them in turn.
 */
#include "game/ui/ScreenBar.h"

#include <algorithm>

#include "apps/ads/ADSManager.h"
#include "runtime/app/Application.h"
#include "runtime/app/Engine.h"
#include "runtime/scene/GameObject.h"
#include "runtime/ui/RectTransform.h"

namespace Main::UI {

runtime::ScreenRect ScreenBar::ScreenRect() const {
    auto* rect = GetGameObject().GetComponent<runtime::RectTransform>();
    if (rect == nullptr) return {};
    glm::vec2 topLeft, bottomRight;
    rect->GetScreenRect(topLeft, bottomRight);
    return {topLeft.x, topLeft.y, bottomRight.x - topLeft.x, bottomRight.y - topLeft.y};
}

std::vector<CoveredStrip> CoveredStrips() {
    std::vector<CoveredStrip> strips;
    for (ScreenBar* bar : runtime::FindObjectsOfType<ScreenBar>())
        if (bar->IsActiveAndEnabled()) strips.push_back({bar->GetGameObject().GetName(), bar->ScreenRect()});
    // The banner shows from the second scene on; the facade keeps its strip clear before then too.
    strips.push_back(
        {"banner", apps::ADSManager::BannerStrip(runtime::Screen::Width(), runtime::Screen::Height())});
    return strips;
}

void OpenRows(float& top, float& bottom) {
    top = 0.f;
    bottom = float(runtime::Screen::Height());
    for (const CoveredStrip& strip : CoveredStrips()) {
        // An empty strip covers nothing, yet one with a height but no width would still move a
        // limit below.
        if (strip.rect.width <= 0.f || strip.rect.height <= 0.f) continue;
        // On a 1000 pixel screen a strip at y 0, 120 high, has its centre at 60 and moves top to
        // 120.
        if (strip.rect.y + strip.rect.height * 0.5f < bottom * 0.5f)
            top = std::max(top, strip.rect.y + strip.rect.height);
        else
            bottom = std::min(bottom, strip.rect.y);
    }
}

}  // namespace Main::UI
