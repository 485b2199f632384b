/*
 * Builds a small JSON payload for each call and passes it through Report, the one place that logs
 * and records. Activate stores the logging switch and session timeout that later calls use; until
 * then logging is off and the timeout is 10. Pausing and resuming communicate through m_PausedAt,
 * where a negative value means no pause is pending.
 */
#include "apps/clients/AppMetricaClient.h"

#include "apps/events/EventJson.h"
#include "runtime/log/Log.h"

namespace apps::clients {

AppMetricaClient::AppMetricaClient(std::shared_ptr<IEventQueue> queue)
    : ServiceClient("AppMetrica", std::move(queue), Policy()) {}

DispatchPolicy AppMetricaClient::Policy() {
    return DispatchPolicy{1000, 90.0, 7};
}

StoreLimits AppMetricaClient::Limits() {
    return StoreLimits{1000, 0};
}

void AppMetricaClient::Report(const std::string& call, const std::string& payload) {
    // The client's own logging names the call only: payloads may carry player data.
    if (m_Logs) runtime::Log::Info("AppMetrica: " + call);
    Record(call, payload);
}

void AppMetricaClient::Activate(const AppMetricaConfig& config) {
    m_Activated = true;
    // The switch is set before the report below, so the activation call already follows the new
    // logging setting. The session also starts first, so the activation is recorded after it has
    // begun.
    m_Logs = config.logs;
    m_SessionTimeout = config.sessionTimeout;
    StartSession();
    // The API key stays out of the queue.
    OrderedJson payload{{"api_key_set", config.apiKey.has_value() && !config.apiKey->empty()},
                        {"session_timeout", config.sessionTimeout},
                        {"logs", config.logs},
                        {"handle_first_activation_as_update", config.handleFirstActivationAsUpdate},
                        {"statistics_sending", config.statisticsSending},
                        {"location_tracking", config.locationTracking}};
    Report("activate", DumpJson(payload));
}

void AppMetricaClient::ResumeSession() {
    // The comparison is strict: with a timeout of 10 and a pause at 100, resuming at 110 keeps the
    // session and resuming at 111 starts a new one. Clearing m_PausedAt afterwards stops a second
    // resume from measuring the same pause again.
    if (m_PausedAt >= 0.0 && Now() - m_PausedAt > m_SessionTimeout) StartSession();
    m_PausedAt = -1.0;
    Report("resume_session", "{}");
}

void AppMetricaClient::PauseSession() {
    m_PausedAt = Now();
    Report("pause_session", "{}");
}

void AppMetricaClient::ReportEvent(const Text& message) {
    OrderedJson payload{{"name", TextToJson(message)}};
    Report("report_event", DumpJson(payload));
}

void AppMetricaClient::ReportEvent(const Text& message, const std::shared_ptr<EventDictionary>& parameters) {
    // A null dictionary still writes a "parameters" entry, as JSON null.
    OrderedJson payload{{"name", TextToJson(message)},
                        {"parameters", parameters ? DictionaryToJson(*parameters) : OrderedJson(nullptr)}};
    Report("report_event", DumpJson(payload));
}

void AppMetricaClient::ReportEvent(const Text& message, const Text& json) {
    OrderedJson payload{{"name", TextToJson(message)}, {"json", TextToJson(json)}};
    Report("report_event", DumpJson(payload));
}

void AppMetricaClient::ReportError(const Text& condition, const Text& stackTrace) {
    OrderedJson payload{{"condition", TextToJson(condition)}, {"stack_trace", TextToJson(stackTrace)}};
    Report("report_error", DumpJson(payload));
}

void AppMetricaClient::SendEventsBuffer() {
    // Recording comes before Flush so that this call is handed over ahead of the send it asks for.
    Report("send_events_buffer", "{}");
    Flush();
}

}  // namespace apps::clients
