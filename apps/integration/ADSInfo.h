#pragma once

#include "runtime/assets/Serializable.h"

namespace apps {

// The ad settings inside the integration settings.
class ADSInfo : public runtime::Serializable {
public:
    void VisitFields(runtime::FieldVisitor& visitor) override;

    // Banners in use (the simulator only).
    bool useBanner = true;
    // Interstitials in use (the simulator only).
    bool useInterstitial = true;
    // Least seconds between automatic interstitials.
    float showInterstitialEvery = 30.f;
    // Rewarded videos in use (the simulator only).
    bool useRewardedVideo = true;
};

}  // namespace apps
