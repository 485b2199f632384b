/*
 * Fans each event out to the registered sinks through one process-wide state. The forwarding
 * methods wrap their arguments in a lambda and give it to Dispatch, which calls the sinks in turn
 * on the calling thread. Session events also update the list of open names before they are sent.
 * An exception from a sink is not caught here, so the sinks after it miss that event. Nothing is
 * stored for sinks registered later.
 */
#include "apps/events/EventsLogger.h"

#include <algorithm>
#include <functional>

#include "apps/exceptions/ArgumentNullException.h"
#include "apps/exceptions/ArrayHasObjectNullException.h"
#include "apps/exceptions/InvalidOperationException.h"

namespace apps {

namespace {
struct HubState {
    // Bottom of the stack first; dispatch walks it from the back.
    std::vector<std::shared_ptr<IEvent>> sinks;
    // One entry per start, so a name opened twice appears twice.
    std::vector<Text> activeStatues;
    // Bumped by every change of the sink set, so that a dispatch notices changes made by a sink.
    uint64_t version = 0;
};

HubState& State() {
    // Built on first use, so sinks can be registered during the static initialisation of other
    // sources.
    static HubState s_State;
    return s_State;
}

void Dispatch(const std::function<void(IEvent&)>& call) {
    HubState& state = State();
    const uint64_t version = state.version;
    // The copy keeps every sink alive even if a handler clears the hub.
    std::vector<std::shared_ptr<IEvent>> sinks = state.sinks;
    // With A, B and C registered in that order, C is called first and A last.
    for (auto it = sinks.rbegin(); it != sinks.rend(); ++it) {
        call(**it);
        // Checked after each call, the last included: a handler that adds a sink moves the version
        // from 3 to 4, and the dispatch then throws although that handler has already received the
        // event.
        if (state.version != version)
            throw InvalidOperationException(
                "Collection was modified; enumeration operation may not execute.");
    }
}
}  // namespace

void EventsLogger::AddEvent(const std::shared_ptr<IEvent>& eventLogger) {
    if (!eventLogger) throw ArgumentNullException("eventLogger");
    State().sinks.push_back(eventLogger);
    ++State().version;
}

void EventsLogger::AddEvents(const std::vector<std::shared_ptr<IEvent>>* eventLoggers) {
    if (eventLoggers == nullptr) throw ArgumentNullException("eventLoggers");
    AddEvents(*eventLoggers);
}

void EventsLogger::AddEvents(const std::vector<std::shared_ptr<IEvent>>& eventLoggers) {
    for (const auto& sink : eventLoggers) {
        // The check runs per element, so an array of A, null, B registers A, throws, and does not
        // reach B.
        if (!sink) throw ArrayHasObjectNullException("One of objects in array has null value.");
        State().sinks.push_back(sink);
        ++State().version;
    }
}

void EventsLogger::ClearEvents() {
    State().sinks.clear();
    ++State().version;
}

bool EventsLogger::isHasLoggers() {
    return !State().sinks.empty();
}
int EventsLogger::totalLoggers() {
    return static_cast<int>(State().sinks.size());
}
const std::vector<Text>& EventsLogger::activeStatues() {
    return State().activeStatues;
}

void EventsLogger::CustomEvent(const Text& eventName) {
    Dispatch([&](IEvent& sink) { sink.CustomEvent(eventName); });
}

void EventsLogger::CustomEvent(const Text& eventName, const std::shared_ptr<EventDictionary>& values) {
    Dispatch([&](IEvent& sink) { sink.CustomEvent(eventName, values); });
}

void EventsLogger::SessionEvent(const Text& sessionName, SessionStatue statue) {
    auto& open = State().activeStatues;
    if (statue == SessionStatue::Completed) {
        // Removes the earliest match only: with a, b, a open, completing a leaves b, a. An unknown
        // name changes nothing yet is still forwarded.
        auto it = std::find(open.begin(), open.end(), sessionName);
        if (it != open.end()) open.erase(it);
    } else if (statue == SessionStatue::Started) {
        open.push_back(sessionName);
    }
    Dispatch([&](IEvent& sink) { sink.SessionEvent(sessionName, statue); });
}

void EventsLogger::CompleteAllSessions() {
    // Walk a copy: a failing sink leaves the list as it was.
    const std::vector<Text> open = State().activeStatues;
    // Goes to Dispatch directly, because SessionEvent would take each name off the list before a
    // sink could fail.
    for (const Text& name : open)
        Dispatch([&](IEvent& sink) { sink.SessionEvent(name, SessionStatue::Completed); });
    State().activeStatues.clear();
}

void EventsLogger::ProgressStartEvent(const std::shared_ptr<ProgressStartInfo>& progressInfo) {
    Dispatch([&](IEvent& sink) { sink.ProgressStartedEvent(progressInfo); });
}

void EventsLogger::ProgressFailedEvent(const std::shared_ptr<ProgressFailedInfo>& progressInfo) {
    Dispatch([&](IEvent& sink) { sink.ProgressFailedEvent(progressInfo); });
}

void EventsLogger::ProgressCompletedEvent(const std::shared_ptr<ProgressCompletedInfo>& progressInfo) {
    Dispatch([&](IEvent& sink) { sink.ProgressCompletedEvent(progressInfo); });
}

void EventsLogger::ErrorEvent(ErrorSeverity severity, const Text& message) {
    Dispatch([&](IEvent& sink) { sink.ErrorEvent(severity, message); });
}

void EventsLogger::IAPEvent(const InAppInfo& info) {
    Dispatch([&](IEvent& sink) { sink.IAPEvent(info); });
}

void EventsLogger::AdEvent(EventADSName eventADSName, AdType adType, const Text& placement,
                           EventADSResult result) {
    Dispatch([&](IEvent& sink) { sink.AdEvent(eventADSName, adType, placement, result); });
}

void EventsLogger::Reset() {
    State().sinks.clear();
    State().activeStatues.clear();
    // Counts on rather than returning to zero, so a dispatch under way still notices the reset.
    ++State().version;
}

}  // namespace apps
