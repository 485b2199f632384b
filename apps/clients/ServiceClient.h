#pragma once

#include <functional>
#include <memory>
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

// Shared part of the service clients: every call goes into the client's local queue with its
// time and session, and batches leave the queue only when the transport has taken them.
class ServiceClient {
public:
    ServiceClient(std::string service, std::shared_ptr<IEventQueue> queue, DispatchPolicy policy);
    virtual ~ServiceClient() = default;

    // The service's name, as shown in dumps.
    const std::string& Service() const { return m_Service; }
    // The current session id.
    const std::string& Session() const { return m_Session; }
    // The local queue.
    IEventQueue& Queue() { return *m_Queue; }
    // How batches leave the queue (offline by default).
    void SetTransport(std::shared_ptr<ITransport> transport) { m_Transport = std::move(transport); }
    // The clock the dispatch interval is measured on (unscaled engine time by default).
    void SetClock(std::function<double()> clock) { m_Clock = std::move(clock); }
    // Hands every queued call to the transport now, batch by batch, until it refuses one.
    void Flush();

protected:
    // Queues one call with its arguments (a JSON object) and dispatches when the policy says so.
    void Record(const std::string& call, const std::string& payload);
    // Begins a new session id.
    void StartSession();
    // Seconds on the client's clock.
    double Now() const;

private:
    bool SendBatch();

    std::string m_Service;
    std::shared_ptr<IEventQueue> m_Queue;
    std::shared_ptr<ITransport> m_Transport;
    DispatchPolicy m_Policy;
    std::function<double()> m_Clock;
    std::string m_Session;
    int m_ReportsSinceDispatch = 0;
    double m_LastDispatch = 0.0;
};

}  // namespace apps::clients
