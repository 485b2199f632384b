#pragma once

#include <memory>

#include "apps/ads/IADS.h"
#include "apps/simulator/Window.h"
#include "runtime/imgui/ScreenRect.h"

namespace apps {

// An ad provider that shows placeholder ads on screen: a banner strip, an interstitial with a
// close button and a rewarded video with close and complete buttons. Sizes are given for a
// 1080 x 1920 reference screen and scaled to the real one. Loads finish at once; shows, taps and
// loads are reported to the facade's queue like a network's callbacks.
class ADSSimulator : public IADS {
public:
    // Refuses an absent or empty key, logs it, makes the three windows and loads what is in use.
    ADSSimulator(const Text& key, bool useBanner, bool useInterstitial, bool useRewardsVideo);
    // Removes the windows' objects.
    ~ADSSimulator() override;

    // Screen width / 1080, computed at the first use of the class.
    static float widthScaling();
    // Screen height / 1920, computed at the same moment.
    static float heightScaling();
    // Computes both again from the current screen (tests that change the screen size).
    static void ResetScaling();
    // The banner strip along the bottom of a screen of that size: 80 reference pixels high,
    // scaled by heightScale, over the full width.
    static runtime::ScreenRect BannerRect(float width, float height, float heightScale);

    void SetEventQueue(std::shared_ptr<AdEventQueue> events) override { m_Events = std::move(events); }
    // The banner strip of a screen of that size, scaled by its own height.
    runtime::ScreenRect BannerStrip(int screenWidth, int screenHeight) const override;

    bool useBanner() const override { return _useBanner; }
    void setUseBanner(bool value) override;
    bool useInterstitial() const override { return _useInterstitial; }
    void setUseInterstitial(bool value) override;
    bool useRewardedVideo() const override { return _useRewardsVideo; }
    void setUseRewardedVideo(bool value) override;

    // Marks the banner loaded when banners are in use.
    void LoadBanner();
    // Makes the banner window unless it exists.
    void CreateBanner();
    void DestroyBanner() override;
    void DisplayBanner() override;
    void HideBanner() override;
    void LoadInterstitial() override;
    void LoadRewardedVideo() override;
    bool IsInterstitialAvailable() override { return _useInterstitial && interstitialIsLoaded; }
    bool IsRewardedideoAvailable() override { return _useRewardsVideo && rewardsVideoIsLoaded; }
    bool ShowInterstitial(const Text& placementName) override;
    bool ShowRewardedVideo(const Text& placementName) override;

    // Whether each window is on screen.
    bool bannerIsDisplaying() const { return _bannerWindow && _bannerWindow->isEnable; }
    bool interstitialIsDisplaying() const { return _interstitialWindow && _interstitialWindow->isEnable; }
    bool rewardsVideoIsDisplaying() const { return _rewardsVideoWindow && _rewardsVideoWindow->isEnable; }

    // The windows (null before they are made).
    Window* bannerWindow() const { return _bannerWindow.get(); }
    Window* interstitialWindow() const { return _interstitialWindow.get(); }
    Window* rewardsVideoWindow() const { return _rewardsVideoWindow.get(); }

    bool bannerIsLoaded = false;
    bool interstitialIsLoaded = false;
    bool rewardsVideoIsLoaded = false;

private:
    void CreateInterstitial();
    void CreateRewardsVideo();
    void CloseInterstitial();
    void CompleteRewardsVideo();
    void CloseRewardsVideo();
    void Report(AdFormat format, AdEventKind kind, const std::string& placement = "");

    std::shared_ptr<AdEventQueue> m_Events;
    // The placements of the ads on screen, for their reports.
    std::string _interstitialPlacement;
    std::string _rewardsVideoPlacement;
    bool _useBanner = false;
    bool _useInterstitial = false;
    bool _useRewardsVideo = false;
    std::unique_ptr<Window> _bannerWindow;
    std::unique_ptr<Window> _interstitialWindow;
    std::unique_ptr<Window> _rewardsVideoWindow;
};

}  // namespace apps
