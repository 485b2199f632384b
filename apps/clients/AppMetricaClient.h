#pragma once

#include <memory>

#include "apps/clients/ServiceClient.h"
#include "apps/events/EventDictionary.h"
#include "apps/events/Text.h"

namespace apps::clients {

// The entries of an AppMetrica activation.
struct AppMetricaConfig {
    // The app's API key; kept in memory only, never queued or logged.
    Text apiKey;
    int32_t sessionTimeout = 10;
    bool logs = false;
    bool handleFirstActivationAsUpdate = false;
    bool statisticsSending = true;
    bool locationTracking = false;
};

// The AppMetrica client: keeps at most 1000 reports and sends them after 7 reports, every 90
// seconds or when asked.
class AppMetricaClient : public ServiceClient {
public:
    explicit AppMetricaClient(std::shared_ptr<IEventQueue> queue);

    // After 7 reports or 90 seconds.
    static DispatchPolicy Policy();
    // At most 1000 reports.
    static StoreLimits Limits();

    // Activates the client with a configuration.
    void Activate(const AppMetricaConfig& config);
    // True once activated.
    bool IsActivated() const { return m_Activated; }
    // Resumes the session; after a pause longer than the session timeout a new session begins.
    void ResumeSession();
    // Pauses the session.
    void PauseSession();
    // A named event without parameters.
    void ReportEvent(const Text& message);
    // A named event with parameters.
    void ReportEvent(const Text& message, const std::shared_ptr<EventDictionary>& parameters);
    // A named event with parameters given as JSON text.
    void ReportEvent(const Text& message, const Text& json);
    // An error with its text and stack trace.
    void ReportError(const Text& condition, const Text& stackTrace);
    // Sends what is buffered now.
    void SendEventsBuffer();

private:
    void Report(const std::string& call, const std::string& payload);

    bool m_Activated = false;
    bool m_Logs = false;
    int32_t m_SessionTimeout = 10;
    double m_PausedAt = -1.0;
};

}  // namespace apps::clients
