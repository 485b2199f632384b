/*
 * Translates the game's events into AppMetrica reports. Construction activates the service and
 * opens the session; after that each event method builds a name and parameters and hands them to
 * the shared client. Level, error and ad events also ask the client to send its buffer at once,
 * while custom, session and payment events leave that to the client. Absent records and messages
 * throw before anything is reported.
 */
#include "apps/analytics/AppMetricaEvents.h"

#include "apps/analytics/AdapterChecks.h"
#include "apps/clients/AppMetricaClient.h"
#include "apps/clients/ServiceClients.h"
#include "apps/events/EventJson.h"
#include "apps/events/EventValueText.h"
#include "apps/exceptions/ArgumentException.h"
#include "apps/exceptions/FormatException.h"
#include "apps/exceptions/NullReferenceException.h"
#include "runtime/app/Application.h"
#include "runtime/log/Log.h"

namespace apps {

namespace {

// A piece as a JSON string literal: plain pieces come out byte for byte between the quotes.
std::string Quoted(const std::string& piece) {
    return DumpJson(OrderedJson(piece));
}
}  // namespace

// The settings are copied first, since Activate reads them from the member.
AppMetricaEvents::AppMetricaEvents(const AppMetricaInfo& info) : m_Info(info) {
    Activate();
}

AppMetricaEvents::~AppMetricaEvents() {
    // The log callback holds a pointer to this object, so it has to go before the object does.
    // Token 0 means that no subscription was made.
    if (m_LogToken != 0) runtime::Log::Unsubscribe(m_LogToken);
}

clients::AppMetricaClient& AppMetricaEvents::metrica() {
    return clients::ServiceClients::AppMetrica();
}

void AppMetricaEvents::Activate() {
    clients::AppMetricaConfig config;
    config.apiKey = m_Info.ApiKey;
    config.sessionTimeout = static_cast<int32_t>(m_Info.SessionTimeoutSec);
    config.logs = m_Info.Logs;
    config.handleFirstActivationAsUpdate = m_Info.HandleFirstActivationAsUpdate;
    config.statisticsSending = m_Info.StatisticsSending;
    config.locationTracking = m_Info.LocationTracking;
    // Activation comes before the log subscription and the session, so that no exception or resume
    // reaches a client without its configuration.
    metrica().Activate(config);
    if (m_Info.ExceptionsReporting) {
        m_LogToken = runtime::Log::Subscribe(
            [this](const std::string& text, const std::string& stack, runtime::LogKind kind) {
                // Ordinary errors in the log are passed over; only exceptions are reported, with
                // their stack.
                if (kind == runtime::LogKind::Exception) metrica().ReportError(text, stack);
            });
    }
    metrica().ResumeSession();
}

// Opens one object per piece and closes as many at the end: "buy" and "sword" become
// {"buy":{"sword":"null"}}. Without pieces the result is just the quoted word "null".
std::string AppMetricaEvents::NestedParameterText(const std::vector<std::string>& pieces) {
    std::string text;
    for (const std::string& piece : pieces) text += "{" + Quoted(piece) + ":";
    text += "\"null\"";
    text.append(pieces.size(), '}');
    return text;
}

// The part before the first colon is the event's name and the rest becomes nested parameters:
// "shop:buy:sword" reports "shop" with {"buy":{"sword":"null"}}. A name without a colon is
// reported alone.
void AppMetricaEvents::CustomEvent(const Text& eventName) {
    if (!eventName) throw NullReferenceException("The string eventName has a null value!...");
    const std::string& name = *eventName;
    // Has to precede the colon test, because front and back are undefined on an empty string.
    if (name.empty()) throw ArgumentException("The string eventName has a an empty value!...");
    if (name.front() == ':' || name.back() == ':')
        throw FormatException("Ivalide format the ':' should be not the first or last on the eventName!...");
    size_t colon = name.find(':');
    if (colon == std::string::npos) {
        metrica().ReportEvent(name);
        return;
    }
    std::vector<std::string> pieces;
    size_t start = colon + 1;
    // The piece after the last colon is added before the loop ends. Two colons in a row are
    // accepted and give an empty piece: "a::b" yields "" and "b".
    while (true) {
        size_t next = name.find(':', start);
        pieces.push_back(name.substr(start, next == std::string::npos ? std::string::npos : next - start));
        if (next == std::string::npos) break;
        start = next + 1;
    }
    metrica().ReportEvent(name.substr(0, colon), Text(NestedParameterText(pieces)));
}

void AppMetricaEvents::CustomEvent(const Text& eventName,
                                   const std::shared_ptr<EventDictionary>& dictionary) {
    metrica().ReportEvent(eventName, dictionary);
}

void AppMetricaEvents::SessionEvent(const Text& sessionName, SessionStatue statue) {
    auto parameters = std::make_shared<EventDictionary>();
    parameters->Set("name", TextValue(sessionName));
    parameters->Set("state", NameOf(statue));
    metrica().ReportEvent("Session", parameters);
}

void AppMetricaEvents::ProgressStartedEvent(const std::shared_ptr<ProgressStartInfo>& progressInfo) {
    // RequireRecord throws on an absent record before ReportEvent runs, so neither a report nor a
    // flush follows. The failed and completed events work the same way.
    metrica().ReportEvent("level_start", RequireRecord(progressInfo).ToDictionary());
    metrica().SendEventsBuffer();
}

void AppMetricaEvents::ProgressFailedEvent(const std::shared_ptr<ProgressFailedInfo>& progressInfo) {
    metrica().ReportEvent("level_failed", RequireRecord(progressInfo).ToDictionary());
    metrica().SendEventsBuffer();
}

void AppMetricaEvents::ProgressCompletedEvent(const std::shared_ptr<ProgressCompletedInfo>& progressInfo) {
    metrica().ReportEvent("level_finish", RequireRecord(progressInfo).ToDictionary());
    metrica().SendEventsBuffer();
}

void AppMetricaEvents::ErrorEvent(ErrorSeverity severity, const Text& message) {
    if (!message) throw NullReferenceException("Object reference not set to an instance of an object.");
    auto parameters = std::make_shared<EventDictionary>();
    parameters->Set("error_severity", NameOf(severity));
    parameters->Set("message", *message);
    metrica().ReportEvent("error_events", parameters);
    metrica().SendEventsBuffer();
}

void AppMetricaEvents::IAPEvent(InAppInfo info) {
    auto parameters = std::make_shared<EventDictionary>();
    parameters->Set("inapp_id", TextValue(info.InAppID));
    parameters->Set("currency", TextValue(info.Currency));
    parameters->Set("price", info.Price);
    parameters->Set("inapp_type", TextValue(info.InAppType));
    metrica().ReportEvent("payment_succeed", parameters);
}

void AppMetricaEvents::AdEvent(EventADSName eventADSName, AdType adType, const Text& placement,
                               EventADSResult result) {
    auto parameters = std::make_shared<EventDictionary>();
    parameters->Set("ad_type", NameOf(adType));
    parameters->Set("placement", TextValue(placement));
    // The result travels as name and number together, unlike the ad type, which is sent by name
    // alone.
    parameters->Set("result", EnumValue{NameOf(result), static_cast<int32_t>(result)});
    bool connected =
        runtime::Application::InternetReachability() != runtime::NetworkReachability::NotReachable;
    // Sent as the integer 1 or 0 and not as a boolean; any kind of network counts as 1.
    parameters->Set("connection", int64_t{connected ? 1 : 0});
    metrica().ReportEvent(NameOf(eventADSName), parameters);
    metrica().SendEventsBuffer();
}

void AppMetricaEvents::OnApplicationPause(bool pauseStatus) {
    // Repeated notices of the same state are ignored, so pause and resume reach the service in
    // turn. The state starts as not paused, matching the session resumed by Activate, so a first
    // false does nothing.
    if (pauseStatus == m_ActualPauseStatus) return;
    m_ActualPauseStatus = pauseStatus;
    if (pauseStatus)
        metrica().PauseSession();
    else
        metrica().ResumeSession();
}

}  // namespace apps
