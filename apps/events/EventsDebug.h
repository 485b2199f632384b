#pragma once

#include "apps/events/IEvent.h"

namespace apps {

// The logging sink: one information line in the engine log per event.
class EventsDebug : public IEvent {
public:
    // Writes "Events is initialized".
    EventsDebug();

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
    // Writes an ad line with type and placement only.
    void AdEvent(AdType adType, const Text& placementName);
};

// A double as the platform's default text: the shortest form that reads back the same value.
std::string DoubleToText(double value);

}  // namespace apps
