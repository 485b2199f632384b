#pragma once

#include <string>

#include "apps/analytics/AppMetricaInfo.h"
#include "apps/clients/AnalyticsDelivery.h"
#include "apps/integration/ADSInfo.h"
#include "apps/integration/ShowADSType.h"
#include "runtime/assets/Asset.h"

namespace apps {

// The integration settings, loaded by name ("AppsSettings") from the resources.
class AppsSettings : public runtime::Asset {
public:
    // The editor folder the asset is kept in.
    static constexpr const char* globalDirectoryPath = "Assets/_SDK/Resources/";
    // The Tenjin key the settings start with.
    static constexpr const char* kDefaultTenjinApiKey = "RGTENJIN0PLACEHOLDER0KEY00000000";

    void VisitFields(runtime::FieldVisitor& visitor) override;

    // The name of the ad provider to install: adsProvider, or showADSType's name when it is empty.
    std::string AdsProviderName() const;

    bool autoInitialize = true;
    bool integrateFacebook = true;
    std::string appLabels;
    std::string appFacebookID = "Entry Facebook ID...";
    std::string clientTokens;
    bool integrateADS = false;
    ShowADSType showADSType = ShowADSType::Simulator;
    // The registered name of the ad provider; empty: the name of showADSType.
    std::string adsProvider;
    ADSInfo adsInfo;
    bool integrateGameAnalytics = true;
    bool integrateAppMetrica = true;
    AppMetricaInfo appMetricaInfo;
    bool integrateTenjin = true;
    std::string tenjinApiKey = kDefaultTenjinApiKey;
    bool debugMode = true;
    // Whether the service clients keep their calls in the local store; off gives do-nothing clients.
    bool analyticsStore = true;
    // Whether, where and with which keys the clients deliver their queues (off by default).
    clients::AnalyticsDelivery analyticsDelivery;
};

}  // namespace apps
