#pragma once

#include <atomic>
#include <condition_variable>
#include <functional>
#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace testing_support {

// One request the collector received.
struct CollectedRequest {
    std::string method;
    std::string path;
    // Header names in lower case.
    std::map<std::string, std::string> headers;
    // The body as it came, and unpacked when it came gzip-encoded (empty when that failed).
    std::string body;
    std::string text;
    // The status it was answered with (0: not answered, or not yet).
    int status = 0;
};

// How the collector answers one request.
struct CollectorAnswer {
    int status = 200;
    std::string body;
    // Close the connection without an answer.
    bool drop = false;
    // Hold the request this many seconds before answering (a client's time-out ends it first).
    double hold = 0.0;
    std::map<std::string, std::string> headers;
};

// A small HTTP/1.1 server on 127.0.0.1 at a free port, serving every connection on a thread of
// its own, for tests of analytics delivery. By default it answers like the services: an init
// call with collection enabled and the server's time, everything else with 200.
class LoopbackCollector {
public:
    using Handler = std::function<CollectorAnswer(const CollectedRequest&)>;

    LoopbackCollector();
    ~LoopbackCollector();
    LoopbackCollector(const LoopbackCollector&) = delete;
    LoopbackCollector& operator=(const LoopbackCollector&) = delete;

    // "http://127.0.0.1:<port>".
    std::string Url() const;
    // Replaces how requests are answered (empty: the default answers).
    void SetHandler(Handler handler);
    // The answer the collector gives by default.
    static CollectorAnswer DefaultAnswer(const CollectedRequest& request);
    // Every request so far, in arrival order.
    std::vector<CollectedRequest> Requests() const;
    // Waits until at least count requests arrived; false after seconds.
    bool WaitFor(size_t count, double seconds) const;

private:
    void Accept();
    void Serve(int socket);

    int m_Listen = -1;
    int m_Port = 0;
    std::atomic<bool> m_Stop{false};
    mutable std::mutex m_Mutex;
    mutable std::condition_variable m_Arrived;
    Handler m_Handler;
    std::vector<CollectedRequest> m_Requests;
    std::vector<int> m_Open;
    std::vector<std::thread> m_Connections;
    std::thread m_Acceptor;
};

// Problems of one GameAnalytics request (empty when it is right): the path names the game key,
// the body is gzip JSON signed with HMAC-SHA256 under the secret key, an init call names the
// platform, and every event of an events call has the fields its category requires.
std::string CheckGameAnalyticsRequest(const CollectedRequest& request, const std::string& gameKey,
                                      const std::string& secretKey);

}  // namespace testing_support
