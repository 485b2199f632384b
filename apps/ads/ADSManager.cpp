/*
 * Passes ad requests from the game to one installed provider and decides beforehand whether each
 * may go out. All calls share a single static state, which Initialize fills and Reset empties.
 * Requests made too early return false or do nothing, except that an absent or empty placement
 * throws. Automatic interstitials also pass a timer, and a reward waits in the state until the
 * provider reports completion.
 */
#include "apps/ads/ADSManager.h"

#include "apps/exceptions/ArgumentEmptryOrNullException.h"
#include "apps/exceptions/ArgumentNullException.h"
#include "apps/exceptions/ReinitializedException.h"
#include "runtime/time/Time.h"

namespace apps {

namespace {
// The initial values here are also what Reset returns to, so a new field needs a sensible default.
struct FacadeState {
    bool isInited = false;
    bool s_AllowAutoInterstitial = false;
    float s_LastTimerAds = 0.f;
    float s_ShowInterstitialEvery = 45.f;
    AdCallback s_OnCompletedReward;
    std::shared_ptr<IADS> s_ADSMaker;
    std::function<float()> clock;
};

// Created on first use, so the facade works whatever the order in which static objects are built.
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
}  // namespace

void ADSManager::Initialize(std::shared_ptr<IADS> adsMaker, bool autoInterstitial,
                            float showInterstitialEvery) {
    FacadeState& state = State();
    // Both refusals come before the first write, so a failed call leaves the state as it was and a
    // first Initialize can be tried again.
    if (state.isInited) throw ReinitializedException("The Object is already intialized.");
    if (!adsMaker) throw ArgumentNullException();
    // An interval of 0 or less switches automatic interstitials off for good, even for calls that
    // bring their own timeBetween.
    state.s_AllowAutoInterstitial = autoInterstitial && showInterstitialEvery > 0.f;
    state.isInited = true;
    state.s_ADSMaker = std::move(adsMaker);
    // The wait starts now, not at the first ad: initialised at 10 s with an interval of 45, the
    // first automatic interstitial can come at 55 s.
    state.s_LastTimerAds = Now();
    state.s_ShowInterstitialEvery = showInterstitialEvery;
}

bool ADSManager::isInited() {
    return State().isInited;
}

bool ADSManager::AllowShowInterstitial() {
    return State().isInited && State().s_ADSMaker->IsInterstitialAvailable();
}

bool ADSManager::ShowInterstitial(const Text& placementName) {
    CheckPlacement(placementName);
    if (!AllowShowInterstitial()) return false;
    State().s_ADSMaker->ShowInterstitial(placementName, &ADSManager::InterstitialAdClosed);
    // True means that the request was passed on; the provider's own answer is not looked at.
    return true;
}

bool ADSManager::AutoShowInterstitial(const Text& placementName, float timeBetween) {
    CheckPlacement(placementName);
    FacadeState& state = State();
    if (!state.s_AllowAutoInterstitial) return false;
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
    if (State().s_ADSMaker) State().s_ADSMaker->HideBanner();
}

bool ADSManager::AllowShowRewardedVideo() {
    return State().isInited && State().s_ADSMaker->useRewardedVideo();
}

bool ADSManager::ShowRewardedVideo(const Text& placementName, AdCallback onRewarded) {
    CheckPlacement(placementName);
    FacadeState& state = State();
    if (!state.s_ADSMaker || !state.s_ADSMaker->IsRewardedideoAvailable()) return false;
    // Stored before the show, because a provider may report completion from inside that call. A
    // new request replaces a reward still waiting.
    state.s_OnCompletedReward = std::move(onRewarded);
    state.s_ADSMaker->ShowRewardedVideo(placementName, &ADSManager::OnRewardedVideoAdCompleted, AdCallback());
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
    // Setting the same value again does nothing, so the banner is hidden only on a change from on
    // to off.
    if (!provider || provider->useBanner() == value) return;
    if (!value) provider->HideBanner();
    provider->setUseBanner(value);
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

// To pace from a custom clock, set it before Initialize, which takes the starting time from the
// clock in force.
void ADSManager::SetClock(std::function<float()> clock) {
    State().clock = std::move(clock);
}

void ADSManager::Reset() {
    // The clock is moved aside because the next line replaces the whole state; a test's clock thus
    // survives the reset.
    auto clock = std::move(State().clock);
    State() = FacadeState{};
    State().clock = std::move(clock);
}

}  // namespace apps
