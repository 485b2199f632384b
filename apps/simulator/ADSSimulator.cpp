/*
 * Imitates an ad network by pairing three scene windows with a loaded flag and an in-use flag per
 * format. The constructor makes all three windows, then loads the formats in use. A successful
 * show of an interstitial or rewarded video uses up its loaded flag, and the window's own buttons
 * end the show, report it and load again, so the cycle runs without outside help. The banner keeps
 * its loaded flag and can be shown and hidden repeatedly. State changes go through Report into the
 * shared event queue, and the layout relies on one scaling cached for the whole class.
 */
#include "apps/simulator/ADSSimulator.h"

#include <optional>

#include "apps/exceptions/ArgumentEmptryOrNullException.h"
#include "apps/simulator/GUIBox.h"
#include "apps/simulator/GUIButton.h"
#include "runtime/app/Application.h"
#include "runtime/log/Log.h"

namespace apps {

namespace {
struct Scaling {
    float width;
    float height;
};

// Empty until first use; emptying it again is how ResetScaling forces a new computation.
std::optional<Scaling>& SharedScaling() {
    static std::optional<Scaling> s_Scaling;
    return s_Scaling;
}

// Both factors are taken together, so they describe the same screen size. A 540 x 960 screen gives
// 0.5 and 0.5, and a later resize changes nothing until the cache is reset.
const Scaling& CurrentScaling() {
    auto& scaling = SharedScaling();
    if (!scaling)
        scaling = Scaling{static_cast<float>(runtime::Screen::Width()) / 1080.f,
                          static_cast<float>(runtime::Screen::Height()) / 1920.f};
    return *scaling;
}

float W() {
    return static_cast<float>(runtime::Screen::Width());
}
float H() {
    return static_cast<float>(runtime::Screen::Height());
}
// Divides as integers, so an odd width loses its half pixel: 1081 gives 540.
float HalfW() {
    return static_cast<float>(runtime::Screen::Width() / 2);
}

std::unique_ptr<Window> MakeWindow(const char* name) {
    return std::make_unique<Window>(runtime::GameObject::Create(name));
}

// Dereferences the window's object and the new component unchecked, so the object must still be
// alive.
template <class T>
T& AddView(Window& window) {
    return *window.gameObject()->AddComponent<T>();
}
}  // namespace

float ADSSimulator::widthScaling() {
    return CurrentScaling().width;
}
float ADSSimulator::heightScaling() {
    return CurrentScaling().height;
}
// Windows already made keep the rectangles they were given; only later calculations see the new
// factors.
void ADSSimulator::ResetScaling() {
    SharedScaling().reset();
}

// At 1080 x 1920 with scale 1 the strip starts at y 1840 and is 80 high, ending exactly at the
// bottom edge.
runtime::ScreenRect ADSSimulator::BannerRect(float width, float height, float heightScale) {
    return runtime::ScreenRect{0.f, height - 80.f * heightScale, width, 80.f * heightScale};
}

// Derives the scale from its argument rather than the cache, so it can answer for a size other
// than the current screen's.
runtime::ScreenRect ADSSimulator::BannerStrip(int screenWidth, int screenHeight) const {
    return BannerRect(static_cast<float>(screenWidth), static_cast<float>(screenHeight),
                      static_cast<float>(screenHeight) / 1920.f);
}

// Without a queue the event is dropped, not kept for later. That includes the loads made in the
// constructor, which runs before SetEventQueue can be called.
void ADSSimulator::Report(AdFormat format, AdEventKind kind, const std::string& placement) {
    if (m_Events) m_Events->Post(AdProviderEvent{format, kind, placement, ""});
}

ADSSimulator::ADSSimulator(const Text& key, bool useBanner, bool useInterstitial, bool useRewardsVideo) {
    // Checked before any window exists, so a refused key leaves no scene objects behind.
    if (!key || key->empty()) throw ArgumentEmptryOrNullException("The argument is Emptry Or Null.");
    _useBanner = useBanner;
    _useInterstitial = useInterstitial;
    _useRewardsVideo = useRewardsVideo;
    runtime::Log::Detail("The ADS is intialized with key: " + *key);
    // Windows are made even for formats not in use, because the show methods use them unchecked
    // once a setter turns the format on.
    CreateBanner();
    CreateInterstitial();
    CreateRewardsVideo();
    LoadBanner();
    LoadInterstitial();
    LoadRewardedVideo();
}

// The button callbacks hold a raw pointer to this simulator, so their objects must not outlive it.
// An object already destroyed, as after DestroyBanner, reads as null and is skipped.
ADSSimulator::~ADSSimulator() {
    for (auto* window : {_bannerWindow.get(), _interstitialWindow.get(), _rewardsVideoWindow.get()})
        if (window != nullptr && window->gameObject() != nullptr)
            runtime::Object::DestroyImmediate(window->gameObject());
}

void ADSSimulator::CreateBanner() {
    if (_bannerWindow) return;
    _bannerWindow = MakeWindow("Banner");
    AddView<GUIBox>(*_bannerWindow).Initialize(runtime::GUIContent{"Banner"}, BannerRect(W(), H(), heightScaling()));
}

// On a 1080 x 1920 screen the X button covers x 960 to 1060 and y 20 to 120, leaving 20 pixels to
// the right edge.
void ADSSimulator::CreateInterstitial() {
    if (_interstitialWindow) return;
    _interstitialWindow = MakeWindow("Interstitial");
    const float ws = widthScaling();
    const float hs = heightScaling();
    AddView<GUIBox>(*_interstitialWindow)
        .Initialize(runtime::GUIContent{""}, runtime::ScreenRect{0.f, 0.f, W(), H()});
    AddView<GUIButton>(*_interstitialWindow)
        .Initialize(runtime::GUIContent{"X"},
                    runtime::ScreenRect{W() - 120.f * ws, 20.f * hs, 100.f * ws, 100.f * hs},
                    [this] { CloseInterstitial(); });
}

// The two buttons differ only in outcome: X closes without a reward, Completed grants it first. At
// 1080 wide Completed spans x 465 to 715, clear of X at 960.
void ADSSimulator::CreateRewardsVideo() {
    if (_rewardsVideoWindow) return;
    _rewardsVideoWindow = MakeWindow("RewardsVideo");
    const float ws = widthScaling();
    const float hs = heightScaling();
    AddView<GUIBox>(*_rewardsVideoWindow)
        .Initialize(runtime::GUIContent{""}, runtime::ScreenRect{0.f, 0.f, W(), H()});
    AddView<GUIButton>(*_rewardsVideoWindow)
        .Initialize(runtime::GUIContent{"X"},
                    runtime::ScreenRect{W() - 120.f * ws, 20.f * hs, 100.f * ws, 100.f * hs},
                    [this] { CloseRewardsVideo(); });
    // Starts 75 reference pixels left of the centre and is 250 wide: not centred, as laid out.
    AddView<GUIButton>(*_rewardsVideoWindow)
        .Initialize(runtime::GUIContent{"Completed"},
                    runtime::ScreenRect{HalfW() - 75.f * ws, 20.f * hs, 250.f * ws, 100.f * hs},
                    [this] { CompleteRewardsVideo(); });
}

// Turning the format on counts as an instant load, reported only if it was not loaded already.
// Turning it off leaves the loaded flag alone.
void ADSSimulator::setUseBanner(bool value) {
    _useBanner = value;
    if (!value || bannerIsLoaded) return;
    bannerIsLoaded = true;
    Report(AdFormat::Banner, AdEventKind::Loaded);
}

void ADSSimulator::setUseInterstitial(bool value) {
    _useInterstitial = value;
    if (!value || interstitialIsLoaded) return;
    interstitialIsLoaded = true;
    Report(AdFormat::Interstitial, AdEventKind::Loaded);
}

void ADSSimulator::setUseRewardedVideo(bool value) {
    _useRewardsVideo = value;
    if (!value || rewardsVideoIsLoaded) return;
    rewardsVideoIsLoaded = true;
    Report(AdFormat::RewardedVideo, AdEventKind::Loaded);
}

void ADSSimulator::LoadBanner() {
    if (!_useBanner) return;
    bannerIsLoaded = true;
    runtime::Log::Detail("The Banner ad is Loaded.");
    Report(AdFormat::Banner, AdEventKind::Loaded);
}

void ADSSimulator::LoadInterstitial() {
    if (!_useInterstitial) return;
    interstitialIsLoaded = true;
    runtime::Log::Detail("The Interstitial ad is Loaded.");
    Report(AdFormat::Interstitial, AdEventKind::Loaded);
}

void ADSSimulator::LoadRewardedVideo() {
    if (!_useRewardsVideo) return;
    rewardsVideoIsLoaded = true;
    runtime::Log::Detail("The RewardsVideo ad is Loaded.");
    Report(AdFormat::RewardedVideo, AdEventKind::Loaded);
}

void ADSSimulator::DestroyBanner() {
    if (_bannerWindow && _bannerWindow->gameObject() != nullptr) {
        // Cleared by hand so that bannerIsDisplaying turns false at once. The Window itself stays,
        // so CreateBanner makes no replacement, and no Closed event is posted.
        _bannerWindow->isEnable = false;
        runtime::Object::Destroy(_bannerWindow->gameObject());
    }
}

void ADSSimulator::DisplayBanner() {
    // A banner already on screen is left alone, so repeated calls post a single Shown.
    if (!bannerIsLoaded || !_bannerWindow || bannerIsDisplaying() || _bannerWindow->gameObject() == nullptr)
        return;
    _bannerWindow->ShowWindow("");
    Report(AdFormat::Banner, AdEventKind::Shown);
}

void ADSSimulator::HideBanner() {
    if (!_bannerWindow) return;
    // Read before hiding, since HideWindow ends the displaying state; hiding a hidden banner
    // therefore posts no Closed.
    bool wasShowing = bannerIsDisplaying();
    _bannerWindow->HideWindow();
    if (wasShowing) Report(AdFormat::Banner, AdEventKind::Closed);
}

bool ADSSimulator::ShowInterstitial(const Text& placementName) {
    if (!_useInterstitial || !interstitialIsLoaded) return false;
    // Kept in a member because the Closed report comes later, from a button tap that carries no
    // placement.
    _interstitialPlacement = TextOrEmpty(placementName);
    _interstitialWindow->ShowWindow(_interstitialPlacement);
    // Uses up the load: another show returns false until the ad is loaded again, normally by
    // CloseInterstitial.
    interstitialIsLoaded = false;
    Report(AdFormat::Interstitial, AdEventKind::Shown, _interstitialPlacement);
    return true;
}

bool ADSSimulator::ShowRewardedVideo(const Text& placementName) {
    if (!_useRewardsVideo || !rewardsVideoIsLoaded) return false;
    _rewardsVideoPlacement = TextOrEmpty(placementName);
    _rewardsVideoWindow->ShowWindow(_rewardsVideoPlacement);
    rewardsVideoIsLoaded = false;
    Report(AdFormat::RewardedVideo, AdEventKind::Shown, _rewardsVideoPlacement);
    return true;
}

void ADSSimulator::CloseInterstitial() {
    _interstitialWindow->HideWindow();
    Report(AdFormat::Interstitial, AdEventKind::Closed, _interstitialPlacement);
    // Runs last so the queue receives Closed before the next Loaded. It does nothing if the format
    // was turned off while the ad was up.
    LoadInterstitial();
}

void ADSSimulator::CompleteRewardsVideo() {
    _rewardsVideoWindow->HideWindow();
    // Rewarded is posted ahead of Closed, with the same placement, so a reader of the queue knows
    // of the reward before the ad ends.
    Report(AdFormat::RewardedVideo, AdEventKind::Rewarded, _rewardsVideoPlacement);
    Report(AdFormat::RewardedVideo, AdEventKind::Closed, _rewardsVideoPlacement);
    LoadRewardedVideo();
}

void ADSSimulator::CloseRewardsVideo() {
    _rewardsVideoWindow->HideWindow();
    Report(AdFormat::RewardedVideo, AdEventKind::Closed, _rewardsVideoPlacement);
    LoadRewardedVideo();
}

}  // namespace apps
