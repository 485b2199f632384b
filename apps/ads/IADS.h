#pragma once

#include <functional>

#include "apps/events/Text.h"

namespace apps {

// An ad callback without arguments; may be empty (absent).
using AdCallback = std::function<void()>;

// An ad provider: banner, interstitials and rewarded videos.
class IADS {
public:
    virtual ~IADS() = default;
    // Whether banners are in use.
    virtual bool useBanner() const = 0;
    virtual void setUseBanner(bool value) = 0;
    // Whether interstitials are in use.
    virtual bool useInterstitial() const = 0;
    virtual void setUseInterstitial(bool value) = 0;
    // Whether rewarded videos are in use.
    virtual bool useRewardedVideo() const = 0;
    virtual void setUseRewardedVideo(bool value) = 0;
    // Removes the banner for good.
    virtual void DestroyBanner() = 0;
    // Shows the banner.
    virtual void DisplayBanner() = 0;
    // Hides the banner.
    virtual void HideBanner() = 0;
    // Gets an interstitial ready.
    virtual void LoadInterstitial() = 0;
    // Gets a rewarded video ready.
    virtual void LoadRewardedVideo() = 0;
    // True when an interstitial can be shown now.
    virtual bool IsInterstitialAvailable() = 0;
    // True when a rewarded video can be shown now.
    virtual bool IsRewardedideoAvailable() = 0;
    // Shows an interstitial for a placement; onClose runs when it has been closed.
    virtual bool ShowInterstitial(const Text& placementName, AdCallback onClose) = 0;
    // Shows a rewarded video; onCompleted runs when watched to the end, onClose when closed before.
    virtual bool ShowRewardedVideo(const Text& placementName, AdCallback onCompleted, AdCallback onClose) = 0;
};

}  // namespace apps
