/*
 * Queues a service's calls and hands them to a transport in batches, one in flight at a time.
 * Record, Update and Flush lead to SendBatch, which reads the oldest calls without removing them;
 * the answer comes back through Answered, which settles them, schedules another try or halts
 * sending. Calls are removed here only by settling them, so a batch that failed is simply read
 * again. Update has to be called regularly, since it polls for answers and starts the retries that
 * have come due.
 */
#include "apps/clients/ServiceClient.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>

#include "runtime/log/Log.h"
#include "runtime/time/Time.h"

namespace apps::clients {

namespace {
// Stamps recorded calls only; intervals and retry waits are measured with Now().
double WallClockSeconds() {
    using namespace std::chrono;
    return duration_cast<duration<double>>(system_clock::now().time_since_epoch()).count();
}

// Session ids come from their own generator so that the game's seeded random stays untouched.
std::string NewSessionId() {
    static std::mt19937_64 s_Generator{std::random_device{}()};
    // Two 64-bit numbers at 16 hex digits each make 32 characters, plus the terminator.
    char text[40];
    std::snprintf(text, sizeof(text), "%016llx%016llx", static_cast<unsigned long long>(s_Generator()),
                  static_cast<unsigned long long>(s_Generator()));
    return text;
}
}  // namespace

ServiceClient::ServiceClient(std::string service, std::shared_ptr<IEventQueue> queue, DispatchPolicy policy)
    : m_Service(std::move(service)),
      m_Queue(std::move(queue)),
      m_Transport(std::make_shared<OfflineTransport>()),
      m_Policy(policy),
      m_Jitter(std::random_device{}()),
      m_Session(NewSessionId()) {
    m_LastDispatch = Now();
}

double ServiceClient::Now() const {
    return m_Clock ? m_Clock() : runtime::Time::UnscaledTimeAsDouble();
}

void ServiceClient::SetClock(std::function<double()> clock) {
    m_Clock = std::move(clock);
    // The interval runs from now on the new clock.
    m_LastDispatch = Now();
}

// The seed makes the jitter repeatable. A wait already running keeps its end; the new policy
// counts from the next failure.
void ServiceClient::SetRetryPolicy(RetryPolicy policy, uint64_t seed) {
    m_Retry = policy;
    m_Jitter.seed(seed);
}

void ServiceClient::StartSession() {
    m_Session = NewSessionId();
}

void ServiceClient::Record(const std::string& call, const std::string& payload) {
    QueuedEvent event;
    event.time = WallClockSeconds();
    event.session = m_Session;
    event.call = call;
    event.payload = payload;
    m_Queue->Push(std::move(event));
    ++m_ReportsSinceDispatch;
    // With both limits at 0 each call is due at once. With reportsPerFlush at 10, the tenth call
    // since the last dispatch is the one that sends.
    bool due = m_Policy.interval <= 0.0 && m_Policy.reportsPerFlush <= 0;
    if (m_Policy.reportsPerFlush > 0 && m_ReportsSinceDispatch >= m_Policy.reportsPerFlush) due = true;
    if (m_Policy.interval > 0.0 && Now() - m_LastDispatch >= m_Policy.interval) due = true;
    if (due) Dispatch();
}

void ServiceClient::Dispatch() {
    // Both marks restart even when SendBatch then declines, so a blocked dispatch is not attempted
    // again on each following call.
    m_ReportsSinceDispatch = 0;
    m_LastDispatch = Now();
    SendBatch();
}

bool ServiceClient::SendBatch() {
    if (!Delivers() || m_Sending || m_Halted) return false;
    if (m_RetryAt > 0.0 && Now() < m_RetryAt) return false;
    auto batch = m_Queue->Peek(m_Policy.batchSize);
    if (batch.empty()) {
        // An empty queue is what completes a flush; until then Answered keeps sending batch after
        // batch.
        m_FlushWanted = false;
        return false;
    }
    // Set before Send, because a transport may run the callback before Send returns, and Answered
    // clears the flag.
    m_Sending = true;
    const int64_t through = batch.back().id;
    const size_t count = batch.size();
    // The callback can outlive this client; the expired check keeps it from touching a destroyed
    // object.
    std::weak_ptr<int> alive = m_Alive;
    // Keeps the transport alive while it may still call back into Send's caller.
    std::shared_ptr<ITransport> transport = m_Transport;
    transport->Send(m_Service, std::move(batch), [this, alive, through, count](const DeliveryResult& result) {
        if (alive.expired()) return;
        Answered(through, count, result);
    });
    return true;
}

void ServiceClient::Settle(int64_t through, Outcome outcome, const std::string& reason, const DeliveryResult& result) {
    Settlement settlement{through, outcome, reason, {}};
    std::string firstSkip;
    size_t skips = 0;
    for (const auto& [id, why] : result.skipped) {
        // When only part of a batch is settled, calls beyond that part stay queued and get their
        // outcome from a later answer.
        if (id > through) continue;
        settlement.exceptions.push_back({id, Outcome::Skipped, why});
        // One warning for each reason in a run: a call the service never takes is made again and again.
        if (why.empty() || m_Warned.count(why) > 0) continue;
        if (firstSkip.empty()) firstSkip = why;
        ++skips;
    }
    std::string firstRefusal;
    size_t refusals = 0;
    for (const auto& [id, why] : result.refused) {
        if (id > through) continue;
        settlement.exceptions.push_back({id, Outcome::Rejected, why});
        if (firstRefusal.empty()) firstRefusal = why;
        ++refusals;
    }
    // Reasons are remembered only after the counting loop, so three calls skipped for the same new
    // reason are reported as 3. The cap of 256 bounds the memory; reasons beyond it are warned
    // about again in later batches.
    for (const auto& [id, why] : result.skipped)
        if (id <= through && !why.empty() && m_Warned.size() < 256) m_Warned.insert(why);
    m_Queue->Settle(settlement);
    if (skips > 0)
        runtime::Log::Warning(m_Service + ": " + std::to_string(skips) + (skips == 1 ? " call was" : " calls were") +
                              " not sent because the service would refuse " + (skips == 1 ? "it" : "them") + " (" +
                              firstSkip + ")");
    if (refusals > 0)
        runtime::Log::Warning(m_Service + " refused " + std::to_string(refusals) +
                              (refusals == 1 ? " call" : " calls") + " (" + firstRefusal +
                              "); kept as rejected");
}

void ServiceClient::Answered(int64_t through, size_t count, const DeliveryResult& result) {
    m_Sending = false;
    // With ids 1 to 100 sent and settledThrough at 50, calls 1 to 50 leave the queue now and 51 to
    // 100 remain for the next try.
    if ((result.verdict == Verdict::Retry || result.verdict == Verdict::Halt) && result.settledThrough > 0)
        Settle(result.settledThrough, Outcome::Delivered, "", result);
    switch (result.verdict) {
        case Verdict::Accepted:
        case Verdict::Rejected: {
            const bool taken = result.verdict == Verdict::Accepted;
            Settle(through, taken ? Outcome::Delivered : Outcome::Rejected, taken ? "" : result.reason, result);
            if (m_Failures > 0) runtime::Log::Info(m_Service + ": delivery works again");
            m_Failures = 0;
            m_RetryAt = 0.0;
            if (!taken)
                runtime::Log::Warning(m_Service + " rejected a batch of " + std::to_string(count) + " calls as malformed (" +
                                      result.reason + "); they were dropped");
            // A client that sends every call at once sends what came in while this batch was out.
            const bool atOnce = m_Policy.interval <= 0.0 && m_Policy.reportsPerFlush <= 0;
            if (m_FlushWanted || m_Queue->Count() >= m_Policy.batchSize || (atOnce && m_Queue->Count() > 0))
                SendBatch();
            break;
        }
        case Verdict::Retry: {
            ++m_Failures;
            // Doubles with each failure in a row; the exponent is capped at 30. With first at 2 s
            // and longest at 60 s, the fourth failure gives 2 * 8 = 16 s, which the jitter turns
            // into 8 to 16 s.
            double wait = m_Retry.first * std::pow(2.0, std::min(m_Failures - 1, 30));
            wait = std::min(wait, m_Retry.longest);
            wait *= std::uniform_real_distribution<double>(0.5, 1.0)(m_Jitter);
            // The service's own wait is a lower bound, applied after the jitter so that it is not
            // shortened, but never beyond longest: with longest at 60 s, a request for 600 s waits
            // 60 s.
            wait = std::max(wait, std::min(result.retryAfter, m_Retry.longest));
            m_RetryAt = Now() + wait;
            if (m_Failures == 1)
                runtime::Log::Info(m_Service + ": a batch was not delivered (" + result.reason +
                                   "); it stays queued and is tried again, waiting longer after each failure");
            break;
        }
        case Verdict::Halt:
            m_Halted = true;
            m_FlushWanted = false;
            runtime::Log::Warning(m_Service + ": " + result.reason + "; " + std::to_string(m_Queue->Count()) +
                                  " calls stay queued and nothing more is sent until the next start");
            break;
    }
}

void ServiceClient::Update() {
    if (!m_Transport) return;
    m_Transport->Poll();
    if (!Delivers() || m_Sending || m_Halted) return;
    // After a failure only the retry time counts; the interval applies again once an accepted or
    // rejected batch resets m_RetryAt.
    if (m_RetryAt > 0.0) {
        if (Now() >= m_RetryAt) SendBatch();
        return;
    }
    if (m_Policy.interval > 0.0 && Now() - m_LastDispatch >= m_Policy.interval && m_Queue->Count() > 0) Dispatch();
}

// Sends nothing while a batch is out or a retry wait runs, but the wish is kept: the next accepted
// or rejected batch then goes on until the queue is empty.
void ServiceClient::Flush() {
    m_ReportsSinceDispatch = 0;
    m_LastDispatch = Now();
    m_FlushWanted = true;
    SendBatch();
}

}  // namespace apps::clients
