/*
 * Keeps the state of the ad facade in one process-wide object and passes requests to the installed
 * provider. Initialize must come first: it stores the provider and gives it the event queue. Show
 * calls check the placement and the provider before passing the request on; what became of the ad
 * returns later through the queue. Poll drains that queue, letting Handle raise analytics and run
 * the stored reward before the subscribed listeners hear the same event.
 */
#include "apps/ads/ADSManager.h"

#include <map>

#include "apps/events/EventsLogger.h"
#include "apps/exceptions/ArgumentEmptryOrNullException.h"
#include "apps/exceptions/ArgumentNullException.h"
#include "apps/exceptions/ReinitializedException.h"
#include "runtime/log/Log.h"
#include "runtime/time/Time.h"

namespace apps {

namespace {
// Everything the static methods share, gathered in one struct so that Reset can restore all
// defaults with a single assignment.
struct FacadeState {
    bool isInited = false;
    bool s_AllowAutoInterstitial = false;
    // Time of the last automatic interstitial, or of Initialize while there has been none; in the
    // units of Now, like the interval below.
    float s_LastTimerAds = 0.f;
    float s_ShowInterstitialEvery = 45.f;
    AdCallback s_OnCompletedReward;
    std::shared_ptr<IADS> s_ADSMaker;
    std::function<float()> clock;
    // Shared with the provider, so a provider that outlives a Reset can still post to its old
    // queue without touching freed memory.
    std::shared_ptr<AdEventQueue> events = std::make_shared<AdEventQueue>();
    std::map<int, ADSManager::AdEventListener> listeners;
    // Starts at 1 and only rises until a Reset, so a token is not reused when its listener is
    // removed.
    int nextToken = 1;
};

// Built on first use, so it does not depend on the order in which static objects in other sources
// are constructed.
FacadeState& State() {
    static FacadeState s_State;
    return s_State;
}

float Now() {
    auto& clock = State().clock;
    return clock ? clock() : runtime::Time::UnscaledTime();
}

// Runs before every other check, so that a bad placement fails even before initialisation.
void CheckPlacement(const Text& placementName) {
    if (!placementName || placementName->empty())
        throw ArgumentEmptryOrNullException("The argument is Emptry Or Null.");
}

// The facade's own part of a report: the reward and close hand-backs and the ad analytics.
void Handle(const AdProviderEvent& event) {
    if (event.kind == AdEventKind::Failed)
        runtime::Log::Warning(std::string(NameOf(event.format)) + " ad failed: " + event.message);
    if (event.format == AdFormat::Interstitial && event.kind == AdEventKind::Closed)
        ADSManager::InterstitialAdClosed();
    // Closed interstitials and failures of any format are dealt with above; the analytics and the
    // reward concern rewarded videos only.
    if (event.format != AdFormat::RewardedVideo) return;
    if (event.kind == AdEventKind::Shown) {
        EventsLogger::AdEvent(EventADSName::video_ads_started, AdType::rewarded, event.placement,
                              EventADSResult::start);
    } else if (event.kind == AdEventKind::Rewarded) {
        EventsLogger::AdEvent(EventADSName::video_ads_watch, AdType::rewarded, event.placement,
                              EventADSResult::watched);
        ADSManager::OnRewardedVideoAdCompleted();
    }
}
}  // namespace

void ADSManager::Initialize(std::shared_ptr<IADS> adsMaker, bool autoInterstitial,
                            float showInterstitialEvery) {
    FacadeState& state = State();
    if (state.isInited) throw ReinitializedException("The Object is already intialized.");
    // Thrown before anything is stored, so after a null provider Initialize can still be called
    // again with a real one.
    if (!adsMaker) throw ArgumentNullException();
    // An interval of 0 or less turns automatic interstitials off, even when autoInterstitial is
    // true.
    state.s_AllowAutoInterstitial = autoInterstitial && showInterstitialEvery > 0.f;
    state.isInited = true;
    state.s_ADSMaker = std::move(adsMaker);
    state.s_ADSMaker->SetEventQueue(state.events);
    // The wait counts from here, so no automatic ad opens the session: initialised at 10 s with an
    // interval of 45 s, the first may show at 55 s.
    state.s_LastTimerAds = Now();
    state.s_ShowInterstitialEvery = showInterstitialEvery;
}

bool ADSManager::isInited() {
    return State().isInited;
}

bool ADSManager::AllowShowInterstitial() {
    // Once isInited is true the provider is set, because Initialize stores both and Reset clears
    // both; the short circuit guards the call before that.
    return State().isInited && State().s_ADSMaker->IsInterstitialAvailable();
}

bool ADSManager::ShowInterstitial(const Text& placementName) {
    CheckPlacement(placementName);
    if (!AllowShowInterstitial()) return false;
    State().s_ADSMaker->ShowInterstitial(placementName);
    return true;
}

bool ADSManager::AutoShowInterstitial(const Text& placementName, float timeBetween) {
    CheckPlacement(placementName);
    FacadeState& state = State();
    if (!state.s_AllowAutoInterstitial) return false;
    // A positive timeBetween replaces the stored interval for this call only; 0 or a negative
    // value falls back to it.
    float interval = timeBetween > 0.f ? timeBetween : state.s_ShowInterstitialEvery;
    if (Now() < state.s_LastTimerAds + interval) return false;
    // A refused show keeps the interval running from the last shown ad, so the next call may show at once.
    if (!ShowInterstitial(placementName)) return false;
    state.s_LastTimerAds = Now();
    return true;
}

bool ADSManager::AllowShowBanner() {
    return State().isInited && State().s_ADSMaker->useBanner();
}

bool ADSManager::DisplayBanner() {
    if (!AllowShowBanner()) return false;
    State().s_ADSMaker->DisplayBanner();
    return true;
}

void ADSManager::HideBanner() {
    // Needs only a provider; the banner flag is not consulted.
    if (State().s_ADSMaker) State().s_ADSMaker->HideBanner();
}

bool ADSManager::AllowShowRewardedVideo() {
    return State().isInited && State().s_ADSMaker->useRewardedVideo();
}

bool ADSManager::ShowRewardedVideo(const Text& placementName, AdCallback onRewarded) {
    CheckPlacement(placementName);
    FacadeState& state = State();
    if (!state.s_ADSMaker || !state.s_ADSMaker->IsRewardedideoAvailable()) return false;
    // Replaces the callback of any earlier video. An empty one is allowed, since completion tests
    // it before calling.
    state.s_OnCompletedReward = std::move(onRewarded);
    // The reward comes with the provider's Rewarded report; a video closed before its end runs nothing.
    state.s_ADSMaker->ShowRewardedVideo(placementName);
    return true;
}

bool ADSManager::enableInterstitial() {
    return State().s_ADSMaker && State().s_ADSMaker->useInterstitial();
}

void ADSManager::setEnableInterstitial(bool value) {
    if (State().s_ADSMaker) State().s_ADSMaker->setUseInterstitial(value);
}

bool ADSManager::enableRewardedVideo() {
    return State().s_ADSMaker && State().s_ADSMaker->useRewardedVideo();
}

void ADSManager::setEnableRewardedVideo(bool value) {
    if (State().s_ADSMaker) State().s_ADSMaker->setUseRewardedVideo(value);
}

bool ADSManager::enableBanner() {
    return State().s_ADSMaker && State().s_ADSMaker->useBanner();
}

void ADSManager::setEnableBanner(bool value) {
    auto& provider = State().s_ADSMaker;
    // Setting the value it already has does nothing, so the banner is not hidden a second time.
    if (!provider || provider->useBanner() == value) return;
    // Hidden while the flag is still on, so the provider gets the call before banners go out of
    // use.
    if (!value) provider->HideBanner();
    provider->setUseBanner(value);
}

runtime::ScreenRect ADSManager::BannerStrip(int screenWidth, int screenHeight) {
    if (const auto& provider = State().s_ADSMaker) return provider->BannerStrip(screenWidth, screenHeight);
    return ReservedBannerStrip(screenWidth, screenHeight);
}

runtime::ScreenRect ADSManager::ReservedBannerStrip(int screenWidth, int screenHeight) {
    // A screen 960 pixels high gives 80 * 960 / 1920 = 40, so the strip starts at y = 920.
    const float height = 80.f * static_cast<float>(screenHeight) / 1920.f;
    return runtime::ScreenRect{0.f, static_cast<float>(screenHeight) - height,
                               static_cast<float>(screenWidth), height};
}

void ADSManager::Poll() {
    // Held here, so that a reset from a listener cannot free the queue being drained.
    std::shared_ptr<AdEventQueue> events = State().events;
    events->Drain([](const AdProviderEvent& event) {
        // One failing reward or listener must not lose the reports after it.
        try {
            Handle(event);
        } catch (const std::exception& error) {
            runtime::Log::Exception(error.what(), "at ADSManager.Poll");
        }
        // Iterates over a copy, so a listener may subscribe or unsubscribe while it runs. One
        // removed during this event still hears it; one added hears the next.
        auto listeners = State().listeners;
        for (auto& [token, listener] : listeners) {
            try {
                if (listener) listener(event);
            } catch (const std::exception& error) {
                runtime::Log::Exception(error.what(), "at ADSManager.Poll");
            }
        }
    });
}

int ADSManager::SubscribeAdEvents(AdEventListener listener) {
    FacadeState& state = State();
    state.listeners[state.nextToken] = std::move(listener);
    // Returns the token just used and then advances: the first call returns 1 and leaves 2 for the
    // next.
    return state.nextToken++;
}

void ADSManager::UnsubscribeAdEvents(int token) {
    // Erasing an unknown or already removed token has no effect.
    State().listeners.erase(token);
}

void ADSManager::InterstitialAdClosed() {}

void ADSManager::OnRewardedVideoAdCompleted() {
    // Copied first: the reward may start another video, which replaces the stored callback.
    AdCallback reward = State().s_OnCompletedReward;
    if (reward) reward();
}

const std::shared_ptr<IADS>& ADSManager::Provider() {
    return State().s_ADSMaker;
}

void ADSManager::SetClock(std::function<float()> clock) {
    State().clock = std::move(clock);
}

void ADSManager::Reset() {
    // Moved out and put back around the assignment, so a clock installed by a test survives the
    // reset.
    auto clock = std::move(State().clock);
    // Also creates a fresh queue; events left in the old one are never handed to the new state's
    // listeners.
    State() = FacadeState{};
    State().clock = std::move(clock);
}

}  // namespace apps
