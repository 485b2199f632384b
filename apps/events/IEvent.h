#pragma once

#include <memory>

#include "apps/events/EventDictionary.h"
#include "apps/events/EventEnums.h"
#include "apps/events/InAppInfo.h"
#include "apps/events/ProgressCompletedInfo.h"
#include "apps/events/ProgressFailedInfo.h"
#include "apps/events/ProgressStartInfo.h"
#include "apps/events/Text.h"

namespace apps {

// A sink of the event hub: an analytics service adapter or the logging sink.
class IEvent {
public:
    virtual ~IEvent() = default;
    // A named event.
    virtual void CustomEvent(const Text& eventName) = 0;
    // A named event with values (the map may be absent).
    virtual void CustomEvent(const Text& eventName, const std::shared_ptr<EventDictionary>& dictionary) = 0;
    // A session begins or ends.
    virtual void SessionEvent(const Text& sessionName, SessionStatue statue) = 0;
    // A level started.
    virtual void ProgressStartedEvent(const std::shared_ptr<ProgressStartInfo>& progressInfo) = 0;
    // A level was lost.
    virtual void ProgressFailedEvent(const std::shared_ptr<ProgressFailedInfo>& progressInfo) = 0;
    // A level was won.
    virtual void ProgressCompletedEvent(const std::shared_ptr<ProgressCompletedInfo>& progressInfo) = 0;
    // An error report.
    virtual void ErrorEvent(ErrorSeverity severity, const Text& message) = 0;
    // A purchase; each sink gets its own copy.
    virtual void IAPEvent(InAppInfo info) = 0;
    // A step of an ad.
    virtual void AdEvent(EventADSName eventADSName, AdType adType, const Text& placement,
                         EventADSResult result) = 0;
};

}  // namespace apps
