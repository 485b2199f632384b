#pragma once

#include <atomic>
#include <memory>
#include <string>
#include <vector>

namespace apps::clients {

// One HTTP request.
struct HttpRequest {
    std::string url;
    // Whole header lines ("Content-Type: application/json").
    std::vector<std::string> headers;
    std::string body;
    // Seconds the whole exchange may take.
    double timeout = 10.0;
};

// The answer to a request; status 0 when none came (error says why).
struct HttpResponse {
    long status = 0;
    std::string error;
    std::string body;
    // Seconds from a Retry-After header (0: none).
    double retryAfter = 0.0;
};

// Blocking HTTP exchanges over one reused connection; for a worker thread. Only http and https
// are followed, and a set stop flag ends an exchange at once once Wake is called.
class HttpSession {
public:
    // Largest answer body taken, in bytes (the services answer in a few hundred); a longer one
    // ends the exchange, keeping the status when it came.
    static constexpr size_t kMaxAnswerBytes = 1 << 20;

    explicit HttpSession(const std::atomic<bool>* stop = nullptr);
    ~HttpSession();
    HttpSession(const HttpSession&) = delete;
    HttpSession& operator=(const HttpSession&) = delete;

    // Starts the HTTP library once per process. Runs on the main thread before the first worker:
    // the TLS library's start keeps state of the thread it runs on, and only the main thread's
    // is freed at exit.
    static void Prepare();
    // Posts a body and waits for the answer.
    HttpResponse Post(const HttpRequest& request);
    // Ends the wait of a Post at once when the stop flag is set; callable from any thread.
    void Wake();

private:
    // Runs the prepared exchange to its end, a stop or a failure; the library's result code.
    int Perform();

    struct Handle;
    std::unique_ptr<Handle> m_Handle;
    const std::atomic<bool>* m_Stop;
};

}  // namespace apps::clients
