#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace apps::clients {

// One call a client would send to its service, as kept in its local queue.
struct QueuedEvent {
    // Position in the queue; assigned by the queue, increasing.
    int64_t id = 0;
    // Wall-clock seconds since 1970 when the call was made.
    double time = 0.0;
    // The client session the call belongs to.
    std::string session;
    // The call's name ("design_event", "report_event", ...).
    std::string call;
    // The call's arguments as one JSON object.
    std::string payload;
};

// What became of a call that left the queue.
enum class Outcome {
    // The service took it.
    Delivered,
    // The service refused it as malformed; it is not sent again.
    Rejected,
    // Never sent: the service has no such call, or the call fails the service's own rules.
    Skipped
};

// The name of an outcome as the dump writes it ("delivered", "rejected", "skipped").
inline const char* OutcomeName(Outcome outcome) {
    switch (outcome) {
        case Outcome::Rejected:
            return "rejected";
        case Outcome::Skipped:
            return "skipped";
        default:
            return "delivered";
    }
}

// One call of a settlement whose outcome differs from the rest.
struct SettledCall {
    int64_t id = 0;
    Outcome outcome = Outcome::Delivered;
    // Why (the service's own reason for a refused call); empty when there is nothing to say.
    std::string reason;
};

// Calls that left the queue: every id up to through, with one outcome for all but the listed ids.
struct Settlement {
    int64_t through = 0;
    Outcome outcome = Outcome::Delivered;
    // Why the calls have the common outcome (a refused batch); empty for delivered ones.
    std::string reason;
    std::vector<SettledCall> exceptions;
    // The outcome of one id of the range.
    Outcome Of(int64_t id) const {
        for (const SettledCall& call : exceptions)
            if (call.id == id) return call.outcome;
        return outcome;
    }
};

// A call that left the queue, as kept in the store's history.
struct SettledEvent {
    QueuedEvent event;
    Outcome outcome = Outcome::Delivered;
    // Wall-clock seconds since 1970 when it left.
    double settledAt = 0.0;
    // Why it was skipped or refused; empty for a delivered call.
    std::string reason;
};

// How much a local queue may hold before it drops its oldest entries (0: no bound).
struct StoreLimits {
    size_t maxEvents = 0;
    size_t maxBytes = 0;
};

}  // namespace apps::clients
