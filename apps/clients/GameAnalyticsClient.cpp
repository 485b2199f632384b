/*
 * Turns the game's analytics calls into small JSON payloads and passes each to Record under a call
 * name such as "design_event". Those names, the payload keys and the status words form a contract
 * with GameAnalyticsProtocol::EventOf, which matches the same strings when a batch is delivered,
 * so both sides must change together. Initialize and a resume open a session and note its start
 * time; a pause or the application's end closes it through EndSession, which records the length
 * and flushes.
 */
#include "apps/clients/GameAnalyticsClient.h"

#include <algorithm>

#include "apps/events/EventJson.h"

namespace apps::clients {

namespace {
// The word is stored in the queued payload and compared literally by EventOf. Undefined and
// out-of-range values give "Undefined", which EventOf skips with a reason.
const char* Name(GAProgressionStatus value) {
    switch (value) {
        case GAProgressionStatus::Start:
            return "Start";
        case GAProgressionStatus::Complete:
            return "Complete";
        case GAProgressionStatus::Fail:
            return "Fail";
        default:
            return "Undefined";
    }
}

// These words are the keys of the protocol's Severities table. "Undefined" has no entry there, so
// such an error event is skipped at delivery.
const char* Name(GAErrorSeverity value) {
    switch (value) {
        case GAErrorSeverity::Debug:
            return "Debug";
        case GAErrorSeverity::Info:
            return "Info";
        case GAErrorSeverity::Warning:
            return "Warning";
        case GAErrorSeverity::Error:
            return "Error";
        case GAErrorSeverity::Critical:
            return "Critical";
        default:
            return "Undefined";
    }
}

// The words are looked up in the protocol's AdActions table, so a new action needs an entry there
// as well as a case here.
const char* Name(GAAdAction value) {
    switch (value) {
        case GAAdAction::Clicked:
            return "Clicked";
        case GAAdAction::Show:
            return "Show";
        case GAAdAction::FailedShow:
            return "FailedShow";
        case GAAdAction::RewardReceived:
            return "RewardReceived";
        case GAAdAction::Request:
            return "Request";
        case GAAdAction::Loaded:
            return "Loaded";
        default:
            return "Undefined";
    }
}

const char* Name(GAAdType value) {
    switch (value) {
        case GAAdType::Video:
            return "Video";
        case GAAdType::RewardedVideo:
            return "RewardedVideo";
        case GAAdType::Playable:
            return "Playable";
        case GAAdType::Interstitial:
            return "Interstitial";
        case GAAdType::OfferWall:
            return "OfferWall";
        case GAAdType::Banner:
            return "Banner";
        default:
            return "Undefined";
    }
}
}  // namespace

GameAnalyticsClient::GameAnalyticsClient(std::shared_ptr<IEventQueue> queue)
    : ServiceClient("GameAnalytics", std::move(queue), Policy()) {}

DispatchPolicy GameAnalyticsClient::Policy() {
    return DispatchPolicy{500, 8.0, 0};
}

// The byte cap works out at 6 * 1024 * 1024 = 6291456.
StoreLimits GameAnalyticsClient::Limits() {
    return StoreLimits{0, 6u * 1024u * 1024u};
}

void GameAnalyticsClient::Initialize() {
    StartSession();
    m_SessionOpen = true;
    m_SessionStart = Now();
    Record("initialize", "{}");
}

void GameAnalyticsClient::NewProgressionEvent(GAProgressionStatus status, const Text& progression01) {
    OrderedJson payload{{"status", Name(status)}, {"progression01", TextToJson(progression01)}};
    Record("progression_event", DumpJson(payload));
}

void GameAnalyticsClient::NewDesignEvent(const Text& eventName) {
    OrderedJson payload{{"event_id", TextToJson(eventName)}};
    Record("design_event", DumpJson(payload));
}

void GameAnalyticsClient::NewDesignEvent(const Text& eventName, float eventValue) {
    OrderedJson payload{{"event_id", TextToJson(eventName)}, {"value", eventValue}};
    Record("design_event", DumpJson(payload));
}

void GameAnalyticsClient::NewDesignEvent(const Text& eventName,
                                         const std::shared_ptr<EventDictionary>& customFields,
                                         bool mergeFields) {
    // A null dictionary is written as JSON null, not as an empty object. EventOf takes fields from
    // an object and leaves custom_fields out for null.
    OrderedJson payload{{"event_id", TextToJson(eventName)},
                        {"fields", customFields ? DictionaryToJson(*customFields) : OrderedJson(nullptr)},
                        {"merge_fields", mergeFields}};
    Record("design_event", DumpJson(payload));
}

void GameAnalyticsClient::NewErrorEvent(GAErrorSeverity severity, const Text& message) {
    OrderedJson payload{{"severity", Name(severity)}, {"message", TextToJson(message)}};
    Record("error_event", DumpJson(payload));
}

void GameAnalyticsClient::NewAdEvent(GAAdAction adAction, GAAdType adType, const Text& adSdkName,
                                     const Text& adPlacement) {
    OrderedJson payload{{"action", Name(adAction)},
                        {"ad_type", Name(adType)},
                        {"sdk_name", TextToJson(adSdkName)},
                        {"placement", TextToJson(adPlacement)}};
    Record("ad_event", DumpJson(payload));
}

// Clearing the flag first means that a quit after a pause finds no open session and records no
// second session_end.
void GameAnalyticsClient::EndSession() {
    m_SessionOpen = false;
    // The clamp keeps the length from going negative when Now() is behind the stored start: a
    // start of 100.0 and an end of 97.5 give 0.0, not -2.5.
    OrderedJson payload{{"length", std::max(0.0, Now() - m_SessionStart)}};
    Record("session_end", DumpJson(payload));
    // The flush follows the record so that the session_end is already handed over when the flush
    // is asked for.
    Flush();
}

void GameAnalyticsClient::OnApplicationPause(bool paused) {
    if (paused) {
        EndSession();
    } else {
        // A resume opens a new session instead of continuing the paused one, so the start time is
        // taken afresh and time in the background counts in neither length.
        StartSession();
        m_SessionOpen = true;
        m_SessionStart = Now();
        Record("session_start", "{}");
    }
}

void GameAnalyticsClient::OnApplicationQuit() {
    if (m_SessionOpen) EndSession();
}

}  // namespace apps::clients
