/*
 * Hands each settings field to a visitor under a fixed key and decides which ad provider name
 * applies. The keys are separate from the member names, so renaming a member must not change its
 * key, or values stored under the old one no longer match.
 */
#include "apps/integration/AppsSettings.h"

#include "runtime/assets/FieldVisitor.h"

namespace apps {

void AppsSettings::VisitFields(runtime::FieldVisitor& visitor) {
    Asset::VisitFields(visitor);
    visitor.Visit("autoInitialize", autoInitialize);
    visitor.Visit("integrateFacebook", integrateFacebook);
    visitor.Visit("appLabels", appLabels);
    visitor.Visit("appFacebookID", appFacebookID);
    visitor.Visit("clientTokens", clientTokens);
    visitor.Visit("integrateADS", integrateADS);
    visitor.Visit("showADSType", showADSType);
    visitor.Visit("adsProvider", adsProvider);
    visitor.Visit("adsInfo", adsInfo);
    visitor.Visit("integrateGameAnalytics", integrateGameAnalytics);
    visitor.Visit("integrateAppMetrica", integrateAppMetrica);
    visitor.Visit("appMetricaInfo", appMetricaInfo);
    visitor.Visit("integrateTenjin", integrateTenjin);
    visitor.Visit("tenjinApiKey", tenjinApiKey);
    visitor.Visit("debugMode", debugMode);
    visitor.Visit("analyticsStore", analyticsStore);
    visitor.Visit("analyticsDelivery", analyticsDelivery);
}

std::string AppsSettings::AdsProviderName() const {
    // A name in adsProvider wins over showADSType: with "Debug" there the result is "Debug",
    // whatever the enumeration holds.
    return adsProvider.empty() ? NameOf(showADSType) : adsProvider;
}

}  // namespace apps
