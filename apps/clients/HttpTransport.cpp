#include "apps/clients/HttpTransport.h"

#include <chrono>

#include "apps/clients/Signing.h"

namespace apps::clients {

HttpTransport::HttpTransport(std::shared_ptr<IServiceProtocol> protocol) : m_Protocol(std::move(protocol)) {}

HttpTransport::~HttpTransport() {
    {
        std::lock_guard<std::mutex> lock(m_Mutex);
        m_Stop = true;
        // A request in flight ends now instead of at the library's next look at the flag.
        if (m_Session != nullptr) m_Session->Wake();
    }
    m_Work.notify_all();
    if (m_Worker.joinable()) m_Worker.join();
}

void HttpTransport::Send(const std::string&, std::vector<QueuedEvent> batch, Done done) {
    // Once per process, about half a millisecond, at the first batch rather than at start-up.
    if (!m_Worker.joinable()) HttpSession::Prepare();
    {
        std::lock_guard<std::mutex> lock(m_Mutex);
        m_Jobs.emplace_back(std::move(batch), std::move(done));
        if (!m_Worker.joinable()) m_Worker = std::thread([this] { Run(); });
    }
    m_Work.notify_one();
}

void HttpTransport::Run() {
    // Work destroys its HttpSession on return, so EndCryptoThread runs only after the session is
    // gone.
    Work();
    EndCryptoThread();
}

void HttpTransport::Work() {
    HttpSession http(&m_Stop);
    std::unique_lock<std::mutex> lock(m_Mutex);
    m_Session = &http;
    // The session goes with this frame: it is forgotten, under the lock, on the way out.
    struct Forget {
        HttpSession*& session;
        ~Forget() { session = nullptr; }
    } forget{m_Session};
    while (true) {
        m_Work.wait(lock, [this] { return m_Stop || !m_Jobs.empty(); });
        if (m_Stop) return;
        auto job = std::move(m_Jobs.front());
        m_Jobs.pop_front();
        lock.unlock();
        DeliveryResult result;
        try {
            result = m_Protocol->Deliver(job.first, http);
        } catch (const std::exception& error) {
            result = DeliveryResult{Verdict::Retry, error.what(), 0.0, {}, {}, 0};
        }
        lock.lock();
        if (m_Stop) return;
        m_Answers.emplace_back(std::move(job.second), std::move(result));
        m_HasAnswers = true;
        m_Answer.notify_all();
    }
}

void HttpTransport::Poll() {
    if (!m_HasAnswers) return;
    std::vector<std::pair<Done, DeliveryResult>> answers;
    {
        std::lock_guard<std::mutex> lock(m_Mutex);
        // Swapping lets the callbacks run unlocked, so one may call Send for the next batch
        // without a deadlock.
        answers.swap(m_Answers);
        m_HasAnswers = false;
    }
    for (auto& [done, result] : answers)
        if (done) done(result);
}

bool HttpTransport::Wait(double seconds) {
    std::unique_lock<std::mutex> lock(m_Mutex);
    return m_Answer.wait_for(lock, std::chrono::duration<double>(seconds),
                             [this] { return !m_Answers.empty(); });
}

}  // namespace apps::clients
