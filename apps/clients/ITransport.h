#pragma once

#include <functional>
#include <string>
#include <vector>

#include "apps/clients/QueuedEvent.h"

namespace apps::clients {

// How a service answered a batch.
enum class Verdict {
    // Taken; the settlement says what became of each call.
    Accepted,
    // Not taken for now (no network, time-out, throttling, a server fault): sent again later.
    Retry,
    // Refused as malformed: dropped, never sent again.
    Rejected,
    // The service refuses this app's credentials or has turned collection off: everything stays
    // queued and nothing more is sent until the next start.
    Halt
};

// The answer to one batch.
struct DeliveryResult {
    Verdict verdict = Verdict::Retry;
    // Why, for the log; never holds a key.
    std::string reason;
    // Seconds the service asked to wait before the next try (0: none asked).
    double retryAfter = 0.0;
    // Calls of the batch that were not sent, and why.
    std::vector<std::pair<int64_t, std::string>> skipped;
    // Calls of the batch the service refused one by one, with its reason; the others were taken.
    std::vector<std::pair<int64_t, std::string>> refused;
    // When a batch went in parts and a later part was not taken: the calls up to this id are
    // settled (taken, or skipped and refused as listed) and the rest has the verdict (0: none).
    int64_t settledThrough = 0;
};

// Carries batches of queued calls to a service. Answers arrive on the main thread.
class ITransport {
public:
    using Done = std::function<void(const DeliveryResult&)>;
    virtual ~ITransport() = default;
    // True when a batch could go out now; clients do not read their queue otherwise.
    virtual bool IsOnline() const { return true; }
    // Starts carrying a batch, oldest first; done runs once with the answer, on the main thread
    // (from Poll, or before Send returns).
    virtual void Send(const std::string& service, std::vector<QueuedEvent> batch, Done done) = 0;
    // Runs the answers that have arrived; main thread.
    virtual void Poll() {}
    // Waits at most seconds for an answer to arrive (then Poll runs it); true when one did.
    virtual bool Wait(double seconds) { return false; }
};

// The transport of a service that is not delivered to: every batch stays queued.
class OfflineTransport : public ITransport {
public:
    bool IsOnline() const override { return false; }
    void Send(const std::string&, std::vector<QueuedEvent>, Done) override {}
};

}  // namespace apps::clients
