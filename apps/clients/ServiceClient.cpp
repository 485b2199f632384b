#include "apps/clients/ServiceClient.h"

#include <chrono>
#include <cstdio>
#include <random>

#include "runtime/time/Time.h"

namespace apps::clients {

namespace {
double WallClockSeconds() {
    using namespace std::chrono;
    return duration_cast<duration<double>>(system_clock::now().time_since_epoch()).count();
}

// Session ids come from their own generator so that the game's seeded random stays untouched.
std::string NewSessionId() {
    static std::mt19937_64 s_Generator{std::random_device{}()};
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
      m_Session(NewSessionId()) {
    m_LastDispatch = Now();
}

double ServiceClient::Now() const {
    return m_Clock ? m_Clock() : runtime::Time::UnscaledTimeAsDouble();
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
    bool due = m_Policy.interval <= 0.0 && m_Policy.reportsPerFlush <= 0;
    if (m_Policy.reportsPerFlush > 0 && m_ReportsSinceDispatch >= m_Policy.reportsPerFlush) due = true;
    if (m_Policy.interval > 0.0 && Now() - m_LastDispatch >= m_Policy.interval) due = true;
    if (!due) return;
    m_ReportsSinceDispatch = 0;
    m_LastDispatch = Now();
    SendBatch();
}

bool ServiceClient::SendBatch() {
    if (!m_Transport || !m_Transport->IsOnline()) return false;
    auto batch = m_Queue->Peek(m_Policy.batchSize);
    if (batch.empty() || !m_Transport || !m_Transport->Send(m_Service, batch)) return false;
    m_Queue->RemoveThrough(batch.back().id);
    return true;
}

void ServiceClient::Flush() {
    m_ReportsSinceDispatch = 0;
    m_LastDispatch = Now();
    while (SendBatch()) {
    }
}

}  // namespace apps::clients
