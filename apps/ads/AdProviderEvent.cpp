/*
 * Turns ad formats and event kinds into fixed names for messages, such as the format that starts
 * the facade's warning about a failed ad.
 */
#include "apps/ads/AdProviderEvent.h"

namespace apps {

const char* NameOf(AdFormat format) {
    switch (format) {
        case AdFormat::Banner:
            return "Banner";
        case AdFormat::Interstitial:
            return "Interstitial";
        case AdFormat::RewardedVideo:
            return "RewardedVideo";
    }
    // Reached only by a value outside the enumerators, such as one made by a cast.
    return "?";
}

const char* NameOf(AdEventKind kind) {
    switch (kind) {
        case AdEventKind::Loaded:
            return "Loaded";
        case AdEventKind::Failed:
            return "Failed";
        case AdEventKind::Shown:
            return "Shown";
        case AdEventKind::Clicked:
            return "Clicked";
        case AdEventKind::Rewarded:
            return "Rewarded";
        case AdEventKind::Closed:
            return "Closed";
    }
    return "?";
}

}  // namespace apps
