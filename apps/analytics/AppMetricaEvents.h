#pragma once

#include <string>
#include <vector>

#include "apps/analytics/AppMetricaInfo.h"
#include "apps/analytics/IApplicationPause.h"
#include "apps/events/IEvent.h"

namespace apps {

namespace clients {
class AppMetricaClient;
}

// The AppMetrica sink: named events with parameter maps, flushed after level and error events;
// pauses and resumes the service session with the application, and reports the engine log's
// exceptions as errors.
class AppMetricaEvents : public IEvent, public IApplicationPause {
public:
    // Activates the service, subscribes to the engine log when asked, then resumes the session.
    explicit AppMetricaEvents(const AppMetricaInfo& info);
    ~AppMetricaEvents() override;
    AppMetricaEvents(const AppMetricaEvents&) = delete;
    AppMetricaEvents& operator=(const AppMetricaEvents&) = delete;

    // The service client (the process's, made on first use).
    clients::AppMetricaClient& metrica();
    // The settings given at construction.
    const AppMetricaInfo& info() const { return m_Info; }

    void CustomEvent(const Text& eventName) override;
    void CustomEvent(const Text& eventName, const std::shared_ptr<EventDictionary>& dictionary) override;
    void SessionEvent(const Text& sessionName, SessionStatue statue) override;
    void ProgressStartedEvent(const std::shared_ptr<ProgressStartInfo>& progressInfo) override;
    void ProgressFailedEvent(const std::shared_ptr<ProgressFailedInfo>& progressInfo) override;
    void ProgressCompletedEvent(const std::shared_ptr<ProgressCompletedInfo>& progressInfo) override;
    void ErrorEvent(ErrorSeverity severity, const Text& message) override;
    void IAPEvent(InAppInfo info) override;
    void AdEvent(EventADSName eventADSName, AdType adType, const Text& placement,
                 EventADSResult result) override;
    void OnApplicationPause(bool pauseStatus) override;

    // The parameter text for the pieces of a custom event name: nested one-key objects, the last
    // one's value the string "null"; pieces are escaped as JSON strings.
    static std::string NestedParameterText(const std::vector<std::string>& pieces);

private:
    void Activate();

    bool m_ActualPauseStatus = false;
    AppMetricaInfo m_Info;
    int m_LogToken = 0;
};

}  // namespace apps
