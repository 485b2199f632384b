/*
 * Runs a small HTTP/1.1 server on the loopback interface so that tests can watch what a client
 * posts. One thread accepts connections and gives each its own thread, which reads requests one
 * after another, asks the handler or the default answer for a reply, records the request, waits
 * out any hold and sends the reply. The handler, the request list and the open sockets are shared
 * under one mutex, and a condition variable wakes tests that wait for arrivals. A separate checker
 * takes a recorded request and lists what breaks the analytics protocol.
 */
#include "tests/support/LoopbackCollector.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <openssl/evp.h>
#include <openssl/hmac.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>
#include <zlib.h>

#include <algorithm>
#include <chrono>
#include <cstring>
#include <nlohmann/json.hpp>
#include <regex>
#include <stdexcept>

namespace testing_support {

namespace {
using Json = nlohmann::json;

std::string Lower(std::string text) {
    std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return std::tolower(c); });
    return text;
}

std::string Trim(const std::string& text) {
    size_t first = text.find_first_not_of(" \t");
    size_t last = text.find_last_not_of(" \t\r");
    return first == std::string::npos ? std::string() : text.substr(first, last - first + 1);
}

// Decoded here rather than with the client's own Gunzip, so a fault in the client's gzip cannot hide itself.
std::string Inflate(const std::string& bytes) {
    z_stream stream{};
    // 15 is the largest window, and adding 16 makes zlib accept a gzip wrapper only.
    if (inflateInit2(&stream, 15 + 16) != Z_OK) return {};
    stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(bytes.data()));
    stream.avail_in = static_cast<uInt>(bytes.size());
    std::string out;
    char chunk[8192];
    int code = Z_OK;
    // Each turn yields up to 8192 bytes. Input that stops short ends the loop with an error code
    // instead of Z_STREAM_END, and the result is then empty.
    while (code == Z_OK) {
        stream.next_out = reinterpret_cast<Bytef*>(chunk);
        stream.avail_out = sizeof(chunk);
        code = inflate(&stream, Z_NO_FLUSH);
        out.append(chunk, sizeof(chunk) - stream.avail_out);
    }
    inflateEnd(&stream);
    return code == Z_STREAM_END ? out : std::string();
}

std::string Signature(const std::string& key, const std::string& body) {
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int size = 0;
    HMAC(EVP_sha256(), key.data(), static_cast<int>(key.size()),
         reinterpret_cast<const unsigned char*>(body.data()), body.size(), digest, &size);
    unsigned char text[128];
    // The 32 bytes of SHA-256 become 44 Base64 characters, well inside the 128.
    int length = EVP_EncodeBlock(text, digest, static_cast<int>(size));
    return std::string(reinterpret_cast<const char*>(text), static_cast<size_t>(length));
}

const char* Reason(int status) {
    switch (status) {
        case 200:
            return "OK";
        case 400:
            return "Bad Request";
        case 401:
            return "Unauthorized";
        case 429:
            return "Too Many Requests";
        case 500:
            return "Internal Server Error";
        case 503:
            return "Service Unavailable";
        default:
            return "Status";
    }
}

bool SendAll(int socket, const std::string& text) {
    size_t sent = 0;
    while (sent < text.size()) {
        // send may take only part of the text, so the loop goes on from there; MSG_NOSIGNAL turns
        // a vanished peer into an error return instead of a SIGPIPE.
        ssize_t n = ::send(socket, text.data() + sent, text.size() - sent, MSG_NOSIGNAL);
        if (n <= 0) return false;
        sent += static_cast<size_t>(n);
    }
    return true;
}
}  // namespace

LoopbackCollector::LoopbackCollector() {
    m_Listen = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    // Port 0 lets the system pick a free one, which getsockname reads back below for Url.
    address.sin_port = 0;
    if (m_Listen < 0 || ::bind(m_Listen, reinterpret_cast<sockaddr*>(&address), sizeof(address)) != 0 ||
        ::listen(m_Listen, 16) != 0)
        throw std::runtime_error("the loopback collector cannot listen");
    socklen_t size = sizeof(address);
    ::getsockname(m_Listen, reinterpret_cast<sockaddr*>(&address), &size);
    m_Port = ntohs(address.sin_port);
    m_Acceptor = std::thread([this] { Accept(); });
}

LoopbackCollector::~LoopbackCollector() {
    // The acceptor is joined first, so no connection is added while the lists are walked. The
    // shutdown wakes threads blocked on a socket, and the joins happen outside the lock because
    // Serve needs the mutex to finish.
    m_Stop = true;
    m_Acceptor.join();
    {
        std::lock_guard<std::mutex> lock(m_Mutex);
        for (int socket : m_Open) ::shutdown(socket, SHUT_RDWR);
    }
    for (std::thread& connection : m_Connections) connection.join();
    ::close(m_Listen);
}

std::string LoopbackCollector::Url() const {
    return "http://127.0.0.1:" + std::to_string(m_Port);
}

void LoopbackCollector::SetHandler(Handler handler) {
    std::lock_guard<std::mutex> lock(m_Mutex);
    m_Handler = std::move(handler);
}

CollectorAnswer LoopbackCollector::DefaultAnswer(const CollectedRequest& request) {
    CollectorAnswer answer;
    // The length test comes first, as subtracting 5 from a shorter size would wrap around.
    if (request.path.size() >= 5 && request.path.compare(request.path.size() - 5, 5, "/init") == 0) {
        auto now = std::chrono::duration_cast<std::chrono::seconds>(
            std::chrono::system_clock::now().time_since_epoch());
        answer.body = Json{{"enabled", true}, {"server_ts", now.count()}, {"flags", Json::array()}}.dump();
    } else if (request.path.find("/activities") != std::string::npos) {
        answer.body = R"({"success":true})";
    } else {
        answer.body = "{}";
    }
    return answer;
}

std::vector<CollectedRequest> LoopbackCollector::Requests() const {
    std::lock_guard<std::mutex> lock(m_Mutex);
    return m_Requests;
}

bool LoopbackCollector::WaitFor(size_t count, double seconds) const {
    std::unique_lock<std::mutex> lock(m_Mutex);
    // Returns true at once if enough requests are there already, and false when the time runs out;
    // the mutex is free while it waits.
    return m_Arrived.wait_for(lock, std::chrono::duration<double>(seconds),
                              [&] { return m_Requests.size() >= count; });
}

void LoopbackCollector::Accept() {
    while (!m_Stop) {
        pollfd wait{m_Listen, POLLIN, 0};
        if (::poll(&wait, 1, 20) <= 0) continue;
        int socket = ::accept(m_Listen, nullptr, nullptr);
        if (socket < 0) continue;
        // The socket is listed before its thread starts, so Serve finds it there to remove.
        std::lock_guard<std::mutex> lock(m_Mutex);
        m_Open.push_back(socket);
        m_Connections.emplace_back([this, socket] { Serve(socket); });
    }
}

void LoopbackCollector::Serve(int socket) {
    // Lives as long as the connection, since one read may bring the end of one request and the
    // start of the next.
    std::string buffer;
    char chunk[8192];
    // Reads until the buffer holds at least size bytes; false when the peer went or we stop.
    auto fill = [&](size_t size) {
        while (buffer.size() < size) {
            pollfd wait{socket, POLLIN, 0};
            if (m_Stop) return false;
            if (::poll(&wait, 1, 20) <= 0) continue;
            ssize_t n = ::recv(socket, chunk, sizeof(chunk), 0);
            if (n <= 0) return false;
            buffer.append(chunk, static_cast<size_t>(n));
        }
        return true;
    };
    while (!m_Stop) {
        size_t end;
        while ((end = buffer.find("\r\n\r\n")) == std::string::npos)
            if (!fill(buffer.size() + 1)) goto done;
        {
            CollectedRequest request;
            std::string head = buffer.substr(0, end);
            size_t lineEnd = head.find("\r\n");
            std::string first = head.substr(0, lineEnd);
            request.method = first.substr(0, first.find(' '));
            // Taken between the first and the last space: "POST /v2/k/init HTTP/1.1" gives
            // "/v2/k/init".
            request.path = first.substr(first.find(' ') + 1, first.rfind(' ') - first.find(' ') - 1);
            // at stands on the CRLF before a header line, so the line starts two further on. The
            // last line has no CRLF after it, because head ends before the blank line.
            for (size_t at = lineEnd; at != std::string::npos && at < head.size();) {
                size_t next = head.find("\r\n", at + 2);
                std::string line =
                    head.substr(at + 2, next == std::string::npos ? std::string::npos : next - at - 2);
                size_t colon = line.find(':');
                if (colon != std::string::npos)
                    request.headers[Lower(line.substr(0, colon))] = Trim(line.substr(colon + 1));
                at = next;
            }
            // Only Content-Length tells where the body ends; without it the body counts as empty.
            size_t length =
                request.headers.count("content-length") ? std::stoul(request.headers["content-length"]) : 0;
            // The 4 is the blank line's separator: with end at 100 and a 20-byte body, 124 bytes
            // are needed.
            if (!fill(end + 4 + length)) goto done;
            request.body = buffer.substr(end + 4, length);
            buffer.erase(0, end + 4 + length);
            request.text =
                request.headers["content-encoding"] == "gzip" ? Inflate(request.body) : request.body;

            // Copied under the lock and called without it, so a slow handler does not hold up
            // other connections or a test reading the requests.
            Handler handler;
            {
                std::lock_guard<std::mutex> lock(m_Mutex);
                handler = m_Handler;
            }
            CollectorAnswer answer = handler ? handler(request) : DefaultAnswer(request);
            const auto until = std::chrono::steady_clock::now() + std::chrono::duration<double>(answer.hold);
            // Recorded on arrival, unanswered; the status is set once the answer went out.
            size_t index = 0;
            {
                std::lock_guard<std::mutex> lock(m_Mutex);
                // Kept as an index, because another connection's push_back may move the elements.
                index = m_Requests.size();
                m_Requests.push_back(request);
            }
            m_Arrived.notify_all();
            // A dropped request is still on record; the client only sees the connection close.
            if (answer.drop) goto done;
            bool gone = false;
            // Waits out the hold in steps of up to 10 ms, so a stop or a departed client ends it
            // early. MSG_PEEK leaves the bytes of a following request in the socket. A hold of 0
            // skips the loop.
            while (!m_Stop && !gone && std::chrono::steady_clock::now() < until) {
                pollfd wait{socket, POLLIN, 0};
                // A client that gives up closes its end.
                if (::poll(&wait, 1, 10) > 0 && ::recv(socket, chunk, sizeof(chunk), MSG_PEEK) <= 0)
                    gone = true;
            }
            if (gone || m_Stop) goto done;
            std::string reply =
                "HTTP/1.1 " + std::to_string(answer.status) + " " + Reason(answer.status) + "\r\n";
            for (const auto& [name, value] : answer.headers) reply += name + ": " + value + "\r\n";
            reply +=
                "Content-Type: application/json\r\nContent-Length: " + std::to_string(answer.body.size()) +
                "\r\n\r\n" + answer.body;
            if (!SendAll(socket, reply)) goto done;
            std::lock_guard<std::mutex> lock(m_Mutex);
            // Reached only when the whole reply was handed to the socket; other requests keep the
            // status they were recorded with.
            m_Requests[index].status = answer.status;
        }
    }
done:
    ::shutdown(socket, SHUT_RDWR);
    // Unlisting and closing under one lock keeps the destructor from shutting down a number the
    // system has already given to something else.
    std::lock_guard<std::mutex> lock(m_Mutex);
    m_Open.erase(std::remove(m_Open.begin(), m_Open.end(), socket), m_Open.end());
    ::close(socket);
}

// Collects the problems it finds into one string, each ended by "; "; an empty string means none
// was found. It stops early where the later checks would have nothing to work on, or after an init
// call.
std::string CheckGameAnalyticsRequest(const CollectedRequest& request, const std::string& gameKey,
                                      const std::string& secretKey) {
    std::string problems;
    auto problem = [&](const std::string& text) { problems += text + "; "; };
    const std::string root = "/v2/" + gameKey + "/";
    const bool init = request.path == root + "init";
    if (!init && request.path != root + "events") problem("unexpected path " + request.path);
    if (request.method != "POST") problem("method " + request.method);
    if (request.headers.count("content-type") == 0 ||
        request.headers.at("content-type") != "application/json")
        problem("no JSON content type");
    if (request.headers.count("content-encoding") == 0 || request.headers.at("content-encoding") != "gzip")
        problem("body not gzip-encoded");
    // The signature covers the body as it was sent, still compressed, so request.text would not
    // match.
    if (request.headers.count("authorization") == 0 ||
        request.headers.at("authorization") != Signature(secretKey, request.body))
        problem("the Authorization header is not the body's HMAC-SHA256 under the secret key");
    // Parses without exceptions. A body that failed to inflate is empty text here and ends up in
    // the same branch.
    Json body = Json::parse(request.text, nullptr, false);
    if (body.is_discarded()) {
        problem("the body is not gzip JSON");
        return problems;
    }
    if (init) {
        for (const char* field : {"platform", "os_version", "sdk_version"})
            if (!body.contains(field) || !body[field].is_string())
                problem(std::string("init without ") + field);
        return problems;
    }
    if (!body.is_array() || body.empty()) {
        problem("events call without an array of events");
        return problems;
    }
    static const std::regex kUuid("^[0-9a-f]{8}-[0-9a-f]{4}-4[0-9a-f]{3}-[89ab][0-9a-f]{3}-[0-9a-f]{12}$");
    static const std::regex kOs("^[a-z_]+ [0-9]{1,5}(\\.[0-9]{1,5}){0,2}$");
    // One to five parts of up to 64 characters, so "a:b:c" passes and an empty part as in "a::b"
    // does not.
    static const std::regex kDesign("^[A-Za-z0-9 \\-_.()!?]{1,64}(:[A-Za-z0-9 \\-_.()!?]{1,64}){0,4}$");
    static const std::regex kProgression(
        "^(Start|Fail|Complete):[A-Za-z0-9 \\-_.()!?]{1,64}(:[A-Za-z0-9 \\-_.()!?]{1,64}){0,2}$");
    for (const Json& event : body) {
        std::string category = event.value("category", std::string());
        std::string where = "a " + (category.empty() ? std::string("category-less") : category) + " event ";
        auto text = [&](const char* field) {
            return event.contains(field) && event[field].is_string() &&
                   !event[field].get<std::string>().empty();
        };
        auto integer = [&](const char* field) {
            return event.contains(field) && event[field].is_number_integer();
        };
        // The presence test must come first, since reading an absent key of a const Json is
        // undefined.
        if (!integer("v") || event["v"] != 2) problem(where + "without v 2");
        for (const char* field :
             {"user_id", "sdk_version", "os_version", "manufacturer", "device", "platform", "session_id"})
            if (!text(field)) problem(where + "without " + field);
        if (!integer("client_ts")) problem(where + "without client_ts");
        if (!integer("session_num") || event["session_num"].get<int64_t>() < 1)
            problem(where + "without session_num");
        // Checked only when present, so a missing id is reported once, by the loop above.
        if (text("session_id") && !std::regex_match(event["session_id"].get<std::string>(), kUuid))
            problem(where + "whose session_id is not a lower-case UUID");
        if (text("os_version") && !std::regex_match(event["os_version"].get<std::string>(), kOs))
            problem(where + "whose os_version is malformed");
        if (category == "user") continue;
        if (category == "session_end") {
            if (!integer("length") || event["length"].get<int64_t>() < 0) problem(where + "without length");
        } else if (category == "progression") {
            std::string id = event.value("event_id", std::string());
            if (!std::regex_match(id, kProgression)) problem(where + "with event_id '" + id + "'");
            // rfind from position 0 is a prefix test: a start needs no attempt number, while the
            // other two need one of at least 1.
            if (id.rfind("Start:", 0) != 0 &&
                (!integer("attempt_num") || event["attempt_num"].get<int64_t>() < 1))
                problem(where + "without attempt_num");
        } else if (category == "design") {
            std::string id = event.value("event_id", std::string());
            if (!std::regex_match(id, kDesign)) problem(where + "with event_id '" + id + "'");
            if (event.contains("value") && !event["value"].is_number())
                problem(where + "whose value is not a number");
        } else if (category == "error") {
            static const std::regex kSeverity("^(debug|info|warning|error|critical)$");
            if (!text("severity") || !std::regex_match(event["severity"].get<std::string>(), kSeverity))
                problem(where + "without a severity");
            // Not the text helper, because an empty message is accepted.
            if (!event.contains("message") || !event["message"].is_string())
                problem(where + "without message");
        } else if (category == "ads") {
            for (const char* field : {"ad_action", "ad_type", "ad_sdk_name", "ad_placement"})
                if (!text(field)) problem(where + "without " + field);
        } else {
            problem("an event of unknown category '" + category + "'");
        }
    }
    return problems;
}

}  // namespace testing_support
