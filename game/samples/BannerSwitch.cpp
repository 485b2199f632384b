/*
 * Turns button presses into show and hide requests to the ads facade, and remembers whether this
 * switch's own request succeeded.
 */
#include "game/samples/BannerSwitch.h"

#include "apps/ads/ADSManager.h"
#include "runtime/assets/FieldVisitor.h"
#include "runtime/ui/Text.h"

namespace Main::Samples {

void BannerSwitch::Toggle() {
    std::string outcome;
    if (m_Shown) {
        apps::ADSManager::HideBanner();
        m_Shown = false;
        outcome = "Banner hidden";
    } else {
        // Refused before the facade is set up and while banners are not in use.
        m_Shown = apps::ADSManager::DisplayBanner();
        outcome = m_Shown ? "Banner shown" : "No banner: banners are not in use";
    }
    // The caption names what the next press will do, while the status tells what this one did.
    // After a refusal the caption therefore stays SHOW BANNER.
    if (auto* label = _label.Get()) label->SetText(m_Shown ? "HIDE BANNER" : "SHOW BANNER");
    if (auto* status = _status.Get()) status->SetText(outcome);
}

void BannerSwitch::OnDisable() {
    // A switch that has no banner shown must not hide one displayed from elsewhere.
    if (!m_Shown) return;
    apps::ADSManager::HideBanner();
    m_Shown = false;
}

void BannerSwitch::VisitFields(runtime::FieldVisitor& v) {
    Component::VisitFields(v);
    v.Visit("_label", _label);
    v.Visit("_status", _status);
}

}  // namespace Main::Samples
