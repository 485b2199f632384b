#pragma once

#include <string>

namespace apps {

// The kinds of ad a provider serves.
enum class AdFormat { Banner, Interstitial, RewardedVideo };

// What happened to an ad, as a provider reports it.
enum class AdEventKind { Loaded, Failed, Shown, Clicked, Rewarded, Closed };

// One report of a provider: which ad, what happened, for which placement, and why it failed.
struct AdProviderEvent {
    AdFormat format = AdFormat::Interstitial;
    AdEventKind kind = AdEventKind::Loaded;
    std::string placement;
    std::string message;
};

// The format's name ("Banner", "Interstitial", "RewardedVideo").
const char* NameOf(AdFormat format);
// The kind's name ("Loaded", "Failed", ...).
const char* NameOf(AdEventKind kind);

}  // namespace apps
