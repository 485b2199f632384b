#pragma once

#include <atomic>
#include <condition_variable>
#include <deque>
#include <memory>
#include <mutex>
#include <thread>
#include <utility>
#include <vector>

#include "apps/clients/IServiceProtocol.h"
#include "apps/clients/ITransport.h"

namespace apps::clients {

// Carries a client's batches over HTTP on a worker thread of its own, started with the first
// batch, so that the frame never waits on the network. Answers wait until Poll runs them on the
// main thread. Going away stops the worker at once; a batch it was carrying stays queued.
class HttpTransport : public ITransport {
public:
    explicit HttpTransport(std::shared_ptr<IServiceProtocol> protocol);
    ~HttpTransport() override;
    HttpTransport(const HttpTransport&) = delete;
    HttpTransport& operator=(const HttpTransport&) = delete;

    void Send(const std::string& service, std::vector<QueuedEvent> batch, Done done) override;
    void Poll() override;
    bool Wait(double seconds) override;
    // True once the worker thread runs.
    bool Started() const { return m_Worker.joinable(); }

private:
    void Run();
    void Work();

    std::shared_ptr<IServiceProtocol> m_Protocol;
    std::mutex m_Mutex;
    std::condition_variable m_Work;
    std::condition_variable m_Answer;
    std::deque<std::pair<std::vector<QueuedEvent>, Done>> m_Jobs;
    std::vector<std::pair<Done, DeliveryResult>> m_Answers;
    std::atomic<bool> m_Stop{false};
    std::atomic<bool> m_HasAnswers{false};
    // The worker's session while it runs, to wake a request in flight; guarded by m_Mutex.
    HttpSession* m_Session = nullptr;
    std::thread m_Worker;
};

}  // namespace apps::clients
