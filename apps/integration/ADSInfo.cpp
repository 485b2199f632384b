/*
 * Hands the ad settings to a visitor as pairs of a fixed text name and the field itself, after the
 * base class's own.
 */
#include "apps/integration/ADSInfo.h"

#include "runtime/assets/FieldVisitor.h"

namespace apps {

void ADSInfo::VisitFields(runtime::FieldVisitor& visitor) {
    Serializable::VisitFields(visitor);
    visitor.Visit("useBanner", useBanner);
    visitor.Visit("useInterstitial", useInterstitial);
    visitor.Visit("showInterstitialEvery", showInterstitialEvery);
    visitor.Visit("useRewardedVideo", useRewardedVideo);
}

}  // namespace apps
