#pragma once

#include <functional>
#include <memory>

#include "apps/ads/IADS.h"

namespace apps {

// The ads facade: one provider, one initialisation, availability checks, a minimum interval
// between automatic interstitials on the unscaled clock, and the reward hand-back.
class ADSManager {
public:
    // Installs the provider; a second call or an absent provider is refused.
    static void Initialize(std::shared_ptr<IADS> adsMaker, bool autoInterstitial,
                           float showInterstitialEvery);
    // True once initialised.
    static bool isInited();

    // Initialised and the provider has an interstitial.
    static bool AllowShowInterstitial();
    // Shows an interstitial now if allowed.
    static bool ShowInterstitial(const Text& placementName);
    // Shows an interstitial if allowed and the interval (timeBetween when above 0) has passed.
    static bool AutoShowInterstitial(const Text& placementName, float timeBetween);
    // Initialised and banners in use.
    static bool AllowShowBanner();
    // Shows the banner when allowed.
    static bool DisplayBanner();
    // Hides the banner without any check.
    static void HideBanner();
    // Initialised and rewarded videos in use.
    static bool AllowShowRewardedVideo();
    // Shows a rewarded video; onRewarded runs when it has been watched to the end.
    static bool ShowRewardedVideo(const Text& placementName, AdCallback onRewarded);

    // The provider's interstitial flag (false without a provider).
    static bool enableInterstitial();
    static void setEnableInterstitial(bool value);
    // The provider's rewarded-video flag (false without a provider).
    static bool enableRewardedVideo();
    static void setEnableRewardedVideo(bool value);
    // The provider's banner flag; switching it off hides the banner.
    static bool enableBanner();
    static void setEnableBanner(bool value);

    // The facade's close callback of interstitials; it has no effect.
    static void InterstitialAdClosed();
    // The facade's completion callback of rewarded videos: runs the stored reward.
    static void OnRewardedVideoAdCompleted();

    // The installed provider, or null.
    static const std::shared_ptr<IADS>& Provider();
    // Replaces the unscaled clock (tests); an empty function restores the engine's.
    static void SetClock(std::function<float()> clock);
    // Forgets provider and pacing (a fresh application in tests).
    static void Reset();
};

}  // namespace apps
