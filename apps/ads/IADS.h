#pragma once

#include <functional>
#include <memory>

#include "apps/ads/AdEventQueue.h"
#include "apps/events/Text.h"
#include "runtime/imgui/ScreenRect.h"

namespace apps {

// An ad callback without arguments; may be empty (absent).
using AdCallback = std::function<void()>;

// An ad provider: banner, interstitials and rewarded videos. Loads and shows may finish later and
// on any thread; the provider reports how they went (loaded, failed, shown, clicked, rewarded,
// closed) to the queue the facade hands it, and the facade hears of them on the main thread.
class IADS {
public:
    virtual ~IADS() = default;
    // Where to report what happens to the ads; the facade sets it once, before any other call.
    virtual void SetEventQueue(std::shared_ptr<AdEventQueue> events) = 0;
    // Whether banners are in use.
    virtual bool useBanner() const = 0;
    virtual void setUseBanner(bool value) = 0;
    // Whether interstitials are in use.
    virtual bool useInterstitial() const = 0;
    virtual void setUseInterstitial(bool value) = 0;
    // Whether rewarded videos are in use.
    virtual bool useRewardedVideo() const = 0;
    virtual void setUseRewardedVideo(bool value) = 0;
    // The part of a screen of that size, in pixels from the top left, that the banner covers
    // when it shows; empty when this provider never shows one.
    virtual runtime::ScreenRect BannerStrip(int screenWidth, int screenHeight) const = 0;
    // Removes the banner for good.
    virtual void DestroyBanner() = 0;
    // Shows the banner.
    virtual void DisplayBanner() = 0;
    // Hides the banner.
    virtual void HideBanner() = 0;
    // Starts getting an interstitial ready; Loaded or Failed reports the outcome.
    virtual void LoadInterstitial() = 0;
    // Starts getting a rewarded video ready; Loaded or Failed reports the outcome.
    virtual void LoadRewardedVideo() = 0;
    // True when an interstitial can be shown now.
    virtual bool IsInterstitialAvailable() = 0;
    // True when a rewarded video can be shown now.
    virtual bool IsRewardedideoAvailable() = 0;
    // Shows an interstitial for a placement; Closed reports its end. False when none was shown.
    virtual bool ShowInterstitial(const Text& placementName) = 0;
    // Shows a rewarded video; Rewarded reports it watched to the end, Closed its end either way.
    virtual bool ShowRewardedVideo(const Text& placementName) = 0;
};

}  // namespace apps
