/*
 * Translates the game's own events into GameAnalytics progression, design, error and ad calls on
 * the client that ServiceClients hands out. The constructor initialises that client, and the
 * handlers fetch it again through Client() instead of keeping a reference. Design ids are built by
 * joining parts with colons. A failed level, and an ad that started or was watched, each produce
 * two calls for one event.
 */
#include "apps/analytics/GameAnalyticsEvents.h"

#include "apps/analytics/AdapterChecks.h"
#include "apps/clients/GameAnalyticsClient.h"
#include "apps/clients/ServiceClients.h"
#include "apps/events/EventValueText.h"

namespace apps {

using clients::GAAdAction;
using clients::GAAdType;
using clients::GAErrorSeverity;
using clients::GAProgressionStatus;

namespace {
clients::GameAnalyticsClient& Client() {
    return clients::ServiceClients::GameAnalytics();
}

std::string LevelText(int32_t playerLevel) {
    return "Level_" + std::to_string(playerLevel);
}

// The conversion is a plain cast, so the numbers 1 to 5 must mean the same in both enums. A value
// outside them, such as 0 or 6, becomes Undefined.
GAErrorSeverity Severity(ErrorSeverity severity) {
    auto raw = static_cast<int32_t>(severity);
    return raw >= 1 && raw <= 5 ? static_cast<GAErrorSeverity>(raw) : GAErrorSeverity::Undefined;
}

GAAdType Type(AdType type) {
    switch (type) {
        case AdType::rewarded:
            return GAAdType::RewardedVideo;
        case AdType::interstitial:
            return GAAdType::Interstitial;
    }
    // An ad type outside the two cases ends up here, and its ad event is still sent, as Undefined.
    return GAAdType::Undefined;
}
}  // namespace

GameAnalyticsEvents::GameAnalyticsEvents() {
    Client().Initialize();
}

void GameAnalyticsEvents::CustomEvent(const Text& eventName) {
    Client().NewDesignEvent(eventName);
}

void GameAnalyticsEvents::CustomEvent(const Text& eventName,
                                      const std::shared_ptr<EventDictionary>& dictionary) {
    Client().NewDesignEvent(eventName, dictionary, false);
}

void GameAnalyticsEvents::SessionEvent(const Text& sessionName, SessionStatue statue) {
    Client().NewDesignEvent(TextOrEmpty(sessionName) + ":" + NameOf(statue));
}

void GameAnalyticsEvents::ProgressStartedEvent(const std::shared_ptr<ProgressStartInfo>& progressInfo) {
    Client().NewProgressionEvent(GAProgressionStatus::Start,
                                 LevelText(RequireRecord(progressInfo).playerLevel));
}

// One failure makes two calls, the Fail progression for the level first and then a design event
// that carries the reason.
void GameAnalyticsEvents::ProgressFailedEvent(const std::shared_ptr<ProgressFailedInfo>& progressInfo) {
    const auto& info = RequireRecord(progressInfo);
    Client().NewProgressionEvent(GAProgressionStatus::Fail, LevelText(info.playerLevel));
    Client().NewDesignEvent("LevelDesign:ReasonFail:Level_" + TextOrEmpty(info.reason));
}

void GameAnalyticsEvents::ProgressCompletedEvent(const std::shared_ptr<ProgressCompletedInfo>& progressInfo) {
    Client().NewProgressionEvent(GAProgressionStatus::Complete,
                                 LevelText(RequireRecord(progressInfo).playerLevel));
}

void GameAnalyticsEvents::ErrorEvent(ErrorSeverity severity, const Text& message) {
    Client().NewErrorEvent(Severity(severity), message);
}

// The design event takes only these four fields; the receipt and signature that InAppInfo also
// holds are not passed on.
void GameAnalyticsEvents::IAPEvent(InAppInfo info) {
    auto fields = std::make_shared<EventDictionary>();
    fields->Set("inappID", TextValue(info.InAppID));
    fields->Set("currency", TextValue(info.Currency));
    fields->Set("price", info.Price);
    fields->Set("inapp_type", TextValue(info.InAppType));
    Client().NewDesignEvent("IAPEvent", fields, false);
}

// The result picks the ad action, and only start and watched also fill designEvent. A start at
// placement "shop" sends Show and then "ADS:shop:Started", while a click there sends the Clicked
// ad event alone.
void GameAnalyticsEvents::AdEvent(EventADSName, AdType adType, const Text& placement, EventADSResult result) {
    GAAdAction action;
    Text designEvent;
    switch (result) {
        case EventADSResult::not_available:
            action = GAAdAction::Request;
            break;
        case EventADSResult::start:
            action = GAAdAction::Show;
            designEvent = "ADS:" + TextOrEmpty(placement) + ":Started";
            break;
        case EventADSResult::clicked:
            action = GAAdAction::Clicked;
            break;
        case EventADSResult::fail:
            action = GAAdAction::FailedShow;
            break;
        case EventADSResult::watched:
            action = GAAdAction::RewardReceived;
            designEvent = "ADS:" + TextOrEmpty(placement) + ":Watched";
            break;
        // Leaving here sends nothing for an unlisted result, and it also keeps action from being
        // read below without a value.
        default:
            return;
    }
    Client().NewAdEvent(action, Type(adType), "standard", placement);
    if (designEvent) Client().NewDesignEvent(designEvent);
}

// The price travels as the event's value and not in the id: product "gems" at 4.99 gives
// "IAP:gems" with 4.99, and no currency is sent.
void GameAnalyticsEvents::IAPEvent(const Text& productIAPID, float price) {
    Client().NewDesignEvent("IAP:" + TextOrEmpty(productIAPID), price);
}

}  // namespace apps
