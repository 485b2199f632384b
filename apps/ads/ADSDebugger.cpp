/*
 * Stands in for an ad network by writing log lines instead of showing ads. The load, show and hide
 * calls all go through Write, which drops the line unless debugging is on, and the banner area
 * comes from the facade's reserved strip. The calls change no state, so they work in any order.
 */
#include "apps/ads/ADSDebugger.h"

#include "apps/ads/ADSManager.h"
#include "runtime/log/Log.h"

namespace apps {

// The flag is set in the initializer list, before the body calls Write, which depends on it.
ADSDebugger::ADSDebugger(const Text& key, bool isDebuging) : isDebuging(isDebuging) {
    Write("The ADS is intialized with key: " + TextOrEmpty(key));
}

void ADSDebugger::Write(const std::string& line) const {
    if (isDebuging) runtime::Log::Info(line);
}

runtime::ScreenRect ADSDebugger::BannerStrip(int screenWidth, int screenHeight) const {
    return ADSManager::ReservedBannerStrip(screenWidth, screenHeight);
}

void ADSDebugger::LoadBanner() {
    Write("The Banner ad is Loaded.");
}
void ADSDebugger::CreateBanner() {
    Write("The Banner ad is Created.");
}
void ADSDebugger::DisplayBanner() {
    Write("The Banner ad is Displayed.");
}
void ADSDebugger::HideBanner() {
    Write("The Banner ads is Hided.");
}
void ADSDebugger::DestroyBanner() {
    Write("The Banner ad is Destroyed.");
}
void ADSDebugger::LoadInterstitial() {
    Write("The Interstitial ad is Loaded.");
}
void ADSDebugger::LoadRewardedVideo() {
    Write("The RewardsVideo ad is Loaded.");
}

bool ADSDebugger::ShowInterstitial(const Text&) {
    Write("Show Interstitial ad.");
    return true;
}

bool ADSDebugger::ShowRewardedVideo(const Text&) {
    Write("Show RewardsVideo ad.");
    Write("RewardsVideo ad is completed.");
    return true;
}

}  // namespace apps
