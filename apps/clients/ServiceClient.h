#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <random>
#include <set>
#include <string>

#include "apps/clients/IEventQueue.h"
#include "apps/clients/ITransport.h"

namespace apps::clients {

// When a client hands its queue to the transport.
struct DispatchPolicy {
    // Most calls in one batch.
    size_t batchSize = 100;
    // Seconds between batches (0: after every call).
    double interval = 0.0;
    // Calls after which a batch goes at once (0: none).
    int reportsPerFlush = 0;
};

// How long a client waits before it offers a batch that was not taken again: the wait doubles
// from first up to longest, and each wait is drawn between half and all of it.
struct RetryPolicy {
    double first = 2.0;
    double longest = 300.0;
};

// Shared part of the service clients: every call goes into the client's local queue with its
// time and session, and batches leave the queue only when the service has answered them. One
// batch is with the transport at a time, so calls reach the service in queue order.
class ServiceClient {
public:
    ServiceClient(std::string service, std::shared_ptr<IEventQueue> queue, DispatchPolicy policy);
    virtual ~ServiceClient() = default;
    ServiceClient(const ServiceClient&) = delete;
    ServiceClient& operator=(const ServiceClient&) = delete;

    // The service's name, as shown in dumps.
    const std::string& Service() const { return m_Service; }
    // The current session id.
    const std::string& Session() const { return m_Session; }
    // The local queue.
    IEventQueue& Queue() { return *m_Queue; }
    // How batches leave the queue (offline by default).
    void SetTransport(std::shared_ptr<ITransport> transport) { m_Transport = std::move(transport); }
    // True when a transport carries this client's batches.
    bool Delivers() const { return m_Transport && m_Transport->IsOnline(); }
    // The clock the dispatch interval and retries are measured on (unscaled engine time by default).
    void SetClock(std::function<double()> clock);
    // The waits between tries; the jitter comes from a generator of its own, seeded here.
    void SetRetryPolicy(RetryPolicy policy, uint64_t seed);
    // Hands every queued call to the transport now, batch by batch, until one is not taken.
    void Flush();
    // Runs the transport's answers, a retry that is due and the dispatch interval; every frame.
    void Update();
    // True while a batch is with the transport.
    bool Sending() const { return m_Sending; }
    // True once delivery stopped for this run (credentials refused, collection turned off).
    bool Halted() const { return m_Halted; }
    // The clock time of the next try after a failure (0: none waiting).
    double RetryAt() const { return m_RetryAt; }
    // Failed tries in a row.
    int Failures() const { return m_Failures; }
    // The transport, to wait on its answers.
    ITransport* Transport() const { return m_Transport.get(); }

protected:
    // Queues one call with its arguments (a JSON object) and dispatches when the policy says so.
    void Record(const std::string& call, const std::string& payload);
    // Begins a new session id.
    void StartSession();
    // Seconds on the client's clock.
    double Now() const;

private:
    void Dispatch();
    bool SendBatch();
    void Answered(int64_t through, size_t count, const DeliveryResult& result);
    // Takes the calls up to through off the queue with their outcomes, and warns of skips and refusals.
    void Settle(int64_t through, Outcome outcome, const std::string& reason, const DeliveryResult& result);

    std::string m_Service;
    std::shared_ptr<IEventQueue> m_Queue;
    std::shared_ptr<ITransport> m_Transport;
    DispatchPolicy m_Policy;
    RetryPolicy m_Retry;
    std::mt19937_64 m_Jitter;
    std::function<double()> m_Clock;
    std::string m_Session;
    int m_ReportsSinceDispatch = 0;
    double m_LastDispatch = 0.0;
    bool m_Sending = false;
    bool m_FlushWanted = false;
    bool m_Halted = false;
    int m_Failures = 0;
    double m_RetryAt = 0.0;
    // Skip reasons already warned of in this run.
    std::set<std::string> m_Warned;
    // Answers that arrive after the client is gone find this expired.
    std::shared_ptr<int> m_Alive = std::make_shared<int>(0);
};

}  // namespace apps::clients
