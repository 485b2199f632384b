#pragma once

#include <functional>
#include <memory>

#include "apps/ads/IADS.h"

namespace apps {

// The ads facade: one provider, one initialisation, availability checks, a minimum interval
// between automatic interstitials on the unscaled clock, and the reward hand-back. The provider's
// reports reach it through one queue that Poll drains on the main thread; the facade raises the
// ad analytics from them.
class ADSManager {
public:
    // Hears a provider's report on the main thread.
    using AdEventListener = std::function<void(const AdProviderEvent&)>;

    // Installs the provider and hands it the report queue; a second call or an absent provider
    // is refused.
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

    // Where the banner goes on a screen of that size: the provider's answer, or before there is
    // a provider the reserved strip, so that the screen keeps its layout when the banner comes.
    static runtime::ScreenRect BannerStrip(int screenWidth, int screenHeight);
    // The strip kept for a banner along the bottom: 80 pixels of a 1920-pixel-high screen,
    // scaled with the height, over the full width.
    static runtime::ScreenRect ReservedBannerStrip(int screenWidth, int screenHeight);

    // Runs the provider's queued reports on this (the main) thread: the reward of a video watched
    // to the end, the close of an interstitial, the ad analytics, then the listeners. Once a frame.
    static void Poll();
    // Adds a listener of the provider's reports; returns its token.
    static int SubscribeAdEvents(AdEventListener listener);
    // Removes a listener by its token.
    static void UnsubscribeAdEvents(int token);

    // The facade's close callback of interstitials; it has no effect.
    static void InterstitialAdClosed();
    // The facade's completion callback of rewarded videos: runs the stored reward.
    static void OnRewardedVideoAdCompleted();

    // The installed provider, or null.
    static const std::shared_ptr<IADS>& Provider();
    // Replaces the unscaled clock (tests); an empty function restores the engine's.
    static void SetClock(std::function<float()> clock);
    // Forgets provider, pacing, queued reports and listeners (a fresh application in tests).
    static void Reset();
};

}  // namespace apps
