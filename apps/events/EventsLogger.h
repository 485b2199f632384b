#pragma once

#include <memory>
#include <string>
#include <vector>

#include "apps/events/IEvent.h"

namespace apps {

// The analytics hub: hands every event to each registered sink, the most recently registered
// first, and keeps the names of the open sessions.
class EventsLogger {
public:
    // Registers a sink on top; an absent sink is refused with an argument-null error.
    static void AddEvent(const std::shared_ptr<IEvent>& eventLogger);
    // Registers sinks in array order; an absent array or element is refused (earlier ones stay).
    static void AddEvents(const std::vector<std::shared_ptr<IEvent>>* eventLoggers);
    // Registers sinks in array order; an absent element is refused (earlier ones stay).
    static void AddEvents(const std::vector<std::shared_ptr<IEvent>>& eventLoggers);
    // Removes every sink; the open sessions stay.
    static void ClearEvents();

    // True when at least one sink is registered.
    static bool isHasLoggers();
    // Number of registrations (a sink registered twice counts twice).
    static int totalLoggers();
    // The names of the open sessions in the order they were started.
    static const std::vector<Text>& activeStatues();

    // Forwards a named event.
    static void CustomEvent(const Text& eventName);
    // Forwards a named event with values; every sink gets the same map.
    static void CustomEvent(const Text& eventName, const std::shared_ptr<EventDictionary>& values);
    // Opens or closes a session in the bookkeeping, then forwards it.
    static void SessionEvent(const Text& sessionName, SessionStatue statue);
    // Sends a completion for every open session, oldest first, then forgets them.
    static void CompleteAllSessions();
    // Forwards a level start.
    static void ProgressStartEvent(const std::shared_ptr<ProgressStartInfo>& progressInfo);
    // Forwards a level loss.
    static void ProgressFailedEvent(const std::shared_ptr<ProgressFailedInfo>& progressInfo);
    // Forwards a level win.
    static void ProgressCompletedEvent(const std::shared_ptr<ProgressCompletedInfo>& progressInfo);
    // Forwards an error report.
    static void ErrorEvent(ErrorSeverity severity, const Text& message);
    // Forwards a purchase; each sink gets its own copy.
    static void IAPEvent(const InAppInfo& info);
    // Forwards a step of an ad.
    static void AdEvent(EventADSName eventADSName, AdType adType, const Text& placement,
                        EventADSResult result);

    // Forgets sinks and sessions (a fresh application in tests).
    static void Reset();
};

}  // namespace apps
