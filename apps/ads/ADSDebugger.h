#pragma once

#include <string>

#include "apps/ads/IADS.h"

namespace apps {

// The logging ad provider: shows nothing, writes one line per call when debugging is on, and
// never reports an event, so a video it "shows" never rewards.
class ADSDebugger : public IADS {
public:
    // The key is a label; it is logged when debugging is on.
    ADSDebugger(const Text& key, bool isDebuging);

    bool isDebuging = false;

    // It reports nothing, so it keeps no queue.
    void SetEventQueue(std::shared_ptr<AdEventQueue>) override {}

    bool useBanner() const override { return m_UseBanner; }
    void setUseBanner(bool value) override { m_UseBanner = value; }
    bool useInterstitial() const override { return m_UseInterstitial; }
    void setUseInterstitial(bool value) override { m_UseInterstitial = value; }
    bool useRewardedVideo() const override { return m_UseRewardedVideo; }
    void setUseRewardedVideo(bool value) override { m_UseRewardedVideo = value; }

    // The strip a real network's banner would take: the facade's reserved one.
    runtime::ScreenRect BannerStrip(int screenWidth, int screenHeight) const override;
    // Writes the banner load line.
    void LoadBanner();
    // Writes the banner creation line.
    void CreateBanner();
    void DisplayBanner() override;
    void HideBanner() override;
    void DestroyBanner() override;
    void LoadInterstitial() override;
    void LoadRewardedVideo() override;
    bool IsInterstitialAvailable() override { return true; }
    bool IsRewardedideoAvailable() override { return true; }
    bool ShowInterstitial(const Text& placementName) override;
    bool ShowRewardedVideo(const Text& placementName) override;

private:
    void Write(const std::string& line) const;

    bool m_UseBanner = false;
    bool m_UseInterstitial = false;
    bool m_UseRewardedVideo = false;
};

}  // namespace apps
