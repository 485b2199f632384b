#pragma once

#include <atomic>
#include <condition_variable>
#include <functional>
#include <map>
#include <nlohmann/json.hpp>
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
    // The status it was answered with (0: not answered, or not yet), and the answer's body.
    int status = 0;
    std::string answer;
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
// its own, for tests of analytics delivery. By default it answers like the services, checking
// what each documents (allowed values, required fields, formats): GameAnalytics' init with
// collection enabled and the server's time, its events with 200, or with 400 and the refused
// events and their errors (the others count as taken); Facebook's app events with 200 or with
// its error #100; Tenjin's calls with 200 or 400.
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

// The fields of a form-encoded body, decoded.
std::map<std::string, std::string> ParseForm(const std::string& body);

// The GameAnalytics rules one event breaks, as the collector reports them (an error type and
// the field's path, "not_in_allowed_values /ad_action"); empty when it passes.
std::vector<std::pair<std::string, std::string>> GameAnalyticsEventErrors(const nlohmann::json& event);
// Problems of one GameAnalytics request (empty when it is right): the path names the game key,
// the body is gzip JSON signed with HMAC-SHA256 under the secret key, an init call names the
// platform and OS version, and every event of an events call keeps the rules above.
std::string CheckGameAnalyticsRequest(const CollectedRequest& request, const std::string& gameKey,
                                      const std::string& secretKey);
// The events of a GameAnalytics events request that the collector took (all but those its
// answer names as refused); none for another request or one not taken.
std::vector<nlohmann::json> TakenGameAnalyticsEvents(const CollectedRequest& request);
// Problems of one Facebook app events request (empty when it is right): the Graph API version
// is one still available, the form has the fields the app events API requires in their formats,
// and, when appId is given, the path and access token name the app and its client token.
std::string CheckFacebookRequest(const CollectedRequest& request, const std::string& appId = "",
                                 const std::string& clientToken = "");
// Problems of one Tenjin request (empty when it is right): the route, the form's fields and, when
// apiKey is given, the basic authentication with the key.
std::string CheckTenjinRequest(const CollectedRequest& request, const std::string& apiKey = "");

}  // namespace testing_support
