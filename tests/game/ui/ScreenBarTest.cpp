#include <gtest/gtest.h>

#include <memory>

#include "apps/ads/ADSDebugger.h"
#include "apps/ads/ADSManager.h"
#include "game/ui/ScreenBar.h"
#include "runtime/app/Application.h"

namespace {

// A network whose banner sits along the top.
class TopBannerProvider : public apps::ADSDebugger {
public:
    TopBannerProvider() : ADSDebugger("top", false) {}
    runtime::ScreenRect BannerStrip(int width, int) const override {
        return runtime::ScreenRect{0.f, 0.f, static_cast<float>(width), 120.f};
    }
};

runtime::ScreenRect BannerOf(const std::vector<Main::UI::CoveredStrip>& strips) {
    for (const auto& strip : strips)
        if (strip.name == "banner") return strip.rect;
    ADD_FAILURE() << "no banner strip";
    return {};
}

// The banner's strip is the installed provider's; before one is installed, the reserved strip.
TEST(ScreenBarTest, BannerStripComesFromTheProvider) {
    runtime::Screen::SetSize(1080, 1920);
    apps::ADSManager::Reset();
    EXPECT_EQ(BannerOf(Main::UI::CoveredStrips()), (runtime::ScreenRect{0.f, 1840.f, 1080.f, 80.f}));
    apps::ADSManager::Initialize(std::make_shared<TopBannerProvider>(), true, 30.f);
    EXPECT_EQ(BannerOf(Main::UI::CoveredStrips()), (runtime::ScreenRect{0.f, 0.f, 1080.f, 120.f}));
    apps::ADSManager::Reset();
}

}  // namespace
