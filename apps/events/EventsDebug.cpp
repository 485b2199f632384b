/*
 * Builds one line of text per event and writes it through runtime::Log::Info; the class has no
 * fields, so no call depends on an earlier one. Event names, session names and progress records
 * must be present: an absent one throws NullReferenceException before the line is written. Absent
 * placements, reasons, messages and purchase texts simply add nothing to their line.
 */
#include "apps/events/EventsDebug.h"

#include <algorithm>
#include <charconv>

#include "apps/exceptions/NullReferenceException.h"
#include "runtime/log/Log.h"

namespace apps {

namespace {
// Names may use ':' as a separator; the log shows it as '/'. The name must be present.
std::string WithSlashes(const Text& name) {
    if (!name) throw NullReferenceException("Object reference not set to an instance of an object.");
    // Works on a copy, so the caller's name keeps its colons: "Level:3:Start" is logged as
    // "Level/3/Start". An empty name passes, because only an absent one is refused above.
    std::string text = *name;
    std::replace(text.begin(), text.end(), ':', '/');
    return text;
}

// Returns a reference into the caller's record without copying, so it is valid only while a shared
// pointer still holds that record.
template <class T>
const T& Required(const std::shared_ptr<T>& record) {
    if (!record) throw NullReferenceException("Object reference not set to an instance of an object.");
    return *record;
}
}  // namespace

std::string DoubleToText(double value) {
    char buffer[64];
    // The shortest form of a double fits easily in 64 characters, so the error code is not read.
    // No terminating zero is written, hence the string is built up to result.ptr. For example,
    // 4.99 gives "4.99" and 5.0 gives "5".
    auto result = std::to_chars(buffer, buffer + sizeof(buffer), value);
    return std::string(buffer, result.ptr);
}

EventsDebug::EventsDebug() {
    runtime::Log::Detail("Events is initialized");
}

void EventsDebug::CustomEvent(const Text& eventName) {
    runtime::Log::Info("Design-Event, Event name: " + WithSlashes(eventName));
}

void EventsDebug::CustomEvent(const Text& eventName, const std::shared_ptr<EventDictionary>& dictionary) {
    // An absent map is allowed and shows as the word null, unlike an absent name.
    std::string json = dictionary ? dictionary->ToJson() : std::string("null");
    runtime::Log::Info("Design-Event, Event name: " + WithSlashes(eventName) + ", values: " + json);
}

void EventsDebug::SessionEvent(const Text& sessionName, SessionStatue statue) {
    runtime::Log::Info("Session-Event, session name: " + WithSlashes(sessionName) +
                       ", statue: " + NameOf(statue));
}

void EventsDebug::ProgressStartedEvent(const std::shared_ptr<ProgressStartInfo>& progressInfo) {
    runtime::Log::Info("Progress-Event, ProgressionStatus: Started, progression: " +
                       std::to_string(Required(progressInfo).playerLevel));
}

void EventsDebug::ProgressFailedEvent(const std::shared_ptr<ProgressFailedInfo>& progressInfo) {
    const auto& info = Required(progressInfo);
    runtime::Log::Info("Progress-Event, ProgressionStatus: Failed, progression: " +
                       std::to_string(info.playerLevel) + ", Reason: " + TextOrEmpty(info.reason));
}

void EventsDebug::ProgressCompletedEvent(const std::shared_ptr<ProgressCompletedInfo>& progressInfo) {
    runtime::Log::Info("Progress-Event, ProgressionStatus: Completed, progression: " +
                       std::to_string(Required(progressInfo).playerLevel));
}

void EventsDebug::ErrorEvent(ErrorSeverity severity, const Text& message) {
    runtime::Log::Info("Error-Event, Severity: " + NameOf(severity) + ", message: " + TextOrEmpty(message));
}

void EventsDebug::IAPEvent(InAppInfo info) {
    runtime::Log::Info("IAP-Event, inappID: " + TextOrEmpty(info.InAppID) +
                       ", currency: " + TextOrEmpty(info.Currency) + ", price: " + DoubleToText(info.Price) +
                       ", inapp_type: " + TextOrEmpty(info.InAppType));
}

void EventsDebug::AdEvent(EventADSName eventADSName, AdType adType, const Text& placement,
                          EventADSResult result) {
    runtime::Log::Info("Ad-Event, eventADSName: " + NameOf(eventADSName) + ", adType: " + NameOf(adType) +
                       ", placement: " + TextOrEmpty(placement) + ", result: " + NameOf(result));
}

void EventsDebug::AdEvent(AdType adType, const Text& placementName) {
    // Not part of IEvent, so it can be called only through the EventsDebug type.
    runtime::Log::Info("Ads-Event, Type: " + NameOf(adType) + ", Placement: " + TextOrEmpty(placementName));
}

}  // namespace apps
