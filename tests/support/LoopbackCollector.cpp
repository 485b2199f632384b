/*
 * Plays the analytics services on a local port, so that tests can send real HTTP and inspect what
 * arrived. An acceptor thread gives each connection its own Serve thread, which parses a request,
 * takes the answer from the test's handler or DefaultAnswer, records the request and then replies.
 * One mutex guards the handler, the recorded requests and the open sockets, which these threads
 * share with the test. The Check functions judge a request and return their complaints as one
 * text, empty when there are none; DefaultAnswer turns complaints into 400 replies.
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
#include <set>
#include <stdexcept>

namespace testing_support {

namespace {
using Json = nlohmann::json;

// The unsigned char parameter matters: tolower is undefined for the negative values a plain char
// can hold. Serve lower-cases header names with this, so lookups in headers must use lower-case
// keys.
std::string Lower(std::string text) {
    std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return std::tolower(c); });
    return text;
}

// For " x " first and last are both 1, which leaves "x". Text of spaces and tabs alone has no
// first and gives an empty string.
std::string Trim(const std::string& text) {
    size_t first = text.find_first_not_of(" \t");
    size_t last = text.find_last_not_of(" \t\r");
    return first == std::string::npos ? std::string() : text.substr(first, last - first + 1);
}

// Decoded here rather than with the client's own Gunzip, so a fault in the client's gzip cannot hide itself.
std::string Inflate(const std::string& bytes) {
    z_stream stream{};
    // 15 is zlib's largest window, 32 KB; adding 16 makes it accept the gzip wrapper only, so bare
    // deflate or zlib data ends as an empty string.
    if (inflateInit2(&stream, 15 + 16) != Z_OK) return {};
    stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(bytes.data()));
    stream.avail_in = static_cast<uInt>(bytes.size());
    std::string out;
    char chunk[8192];
    int code = Z_OK;
    // Each pass offers the whole chunk again and keeps what was filled: 10000 bytes of output
    // arrive as 8192 and then 1808. Truncated input ends the loop with an error code instead of
    // Z_STREAM_END, and the partial text is then dropped.
    while (code == Z_OK) {
        stream.next_out = reinterpret_cast<Bytef*>(chunk);
        stream.avail_out = sizeof(chunk);
        code = inflate(&stream, Z_NO_FLUSH);
        out.append(chunk, sizeof(chunk) - stream.avail_out);
    }
    inflateEnd(&stream);
    return code == Z_STREAM_END ? out : std::string();
}

// Base64 of the HMAC-SHA256 of body under key. The digest has 32 bytes, so the text has 44
// characters and fits the buffer with the closing null that EVP_EncodeBlock adds but does not
// count.
std::string Signature(const std::string& key, const std::string& body) {
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int size = 0;
    HMAC(EVP_sha256(), key.data(), static_cast<int>(key.size()),
         reinterpret_cast<const unsigned char*>(body.data()), body.size(), digest, &size);
    unsigned char text[128];
    int length = EVP_EncodeBlock(text, digest, static_cast<int>(size));
    return std::string(reinterpret_cast<const char*>(text), static_cast<size_t>(length));
}

// A handler may answer with a status not listed here; the default keeps the status line complete,
// so 404 goes out as "404 Status".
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

// send may take only part of the text, so the loop goes on from what was sent. MSG_NOSIGNAL turns
// a vanished peer into an error return; without it SIGPIPE could end the whole test process.
bool SendAll(int socket, const std::string& text) {
    size_t sent = 0;
    while (sent < text.size()) {
        ssize_t n = ::send(socket, text.data() + sent, text.size() - sent, MSG_NOSIGNAL);
        if (n <= 0) return false;
        sent += static_cast<size_t>(n);
    }
    return true;
}
}  // namespace

// Binds to the loopback address only and throws when the socket cannot be set up, so a constructed
// collector is already listening.
LoopbackCollector::LoopbackCollector() {
    m_Listen = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    // Port 0 lets the system pick a free port, so collectors can run side by side; getsockname
    // below reads back which one it was.
    address.sin_port = 0;
    if (m_Listen < 0 || ::bind(m_Listen, reinterpret_cast<sockaddr*>(&address), sizeof(address)) != 0 ||
        ::listen(m_Listen, 16) != 0)
        throw std::runtime_error("the loopback collector cannot listen");
    socklen_t size = sizeof(address);
    ::getsockname(m_Listen, reinterpret_cast<sockaddr*>(&address), &size);
    m_Port = ntohs(address.sin_port);
    // Started last, because Accept uses the listening socket as soon as it runs.
    m_Acceptor = std::thread([this] { Accept(); });
}

// The order matters. Joining the acceptor first means no connection can be added any more, so
// m_Connections can be walked without the lock. The shutdown then wakes threads waiting on their
// sockets, and the lock is released before the joins because each Serve thread takes it once more
// on its way out.
LoopbackCollector::~LoopbackCollector() {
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

// Takes effect from the next request whose handler is looked up; a request already past that point
// keeps its copy. An empty handler brings DefaultAnswer back.
void LoopbackCollector::SetHandler(Handler handler) {
    std::lock_guard<std::mutex> lock(m_Mutex);
    m_Handler = std::move(handler);
}

// Picks the service by path, first match wins, and answers as that service would: a body of its
// kind on success, a 400 with the reasons when the request fails its checks. Unknown paths get an
// empty JSON object.
CollectorAnswer LoopbackCollector::DefaultAnswer(const CollectedRequest& request) {
    CollectorAnswer answer;
    const std::string& path = request.path;
    auto endsWith = [&](const std::string& end) {
        return path.size() >= end.size() && path.compare(path.size() - end.size(), end.size(), end) == 0;
    };
    if (path.rfind("/v2/", 0) == 0 && endsWith("/init")) {
        // The client is given the real current time in whole seconds since the epoch, so its clock
        // and the server's agree in a test.
        auto now = std::chrono::duration_cast<std::chrono::seconds>(
            std::chrono::system_clock::now().time_since_epoch());
        answer.body = Json{{"enabled", true}, {"server_ts", now.count()}, {"flags", Json::array()}}.dump();
    } else if (path.rfind("/v2/", 0) == 0 && endsWith("/events")) {
        // Like the service: the events that pass are kept, the others named with their errors.
        Json events = Json::parse(request.text, nullptr, false);
        // The parse above does not throw on bad JSON but gives a discarded value, which is not an
        // array and so ends in the 400 below. Each refused entry carries the whole event, because
        // TakenGameAnalyticsEvents finds the refused ones by comparing them with those sent.
        Json refused = Json::array();
        if (events.is_array())
            for (const Json& event : events) {
                Json errors = Json::array();
                for (const auto& [type, at] : GameAnalyticsEventErrors(event))
                    errors.push_back(Json{{"error_type", type}, {"path", at}});
                if (!errors.empty()) refused.push_back(Json{{"event", event}, {"errors", errors}});
            }
        if (!events.is_array()) {
            answer.status = 400;
            answer.body = R"({"error":"the body is not a JSON array"})";
        } else if (!refused.empty()) {
            answer.status = 400;
            answer.body = refused.dump();
        } else {
            answer.body = "{}";
        }
    } else if (path.find("/activities") != std::string::npos) {
        // No app id or token is handed over here, so a test that cares about its credentials has
        // to call the check itself with them.
        std::string problems = CheckFacebookRequest(request);
        if (problems.empty()) {
            answer.body = R"({"success":true})";
        } else {
            answer.status = 400;
            answer.body = Json{{"error",
                                {{"message", "(#100) " + problems},
                                 {"type", "OAuthException"},
                                 {"code", 100},
                                 {"fbtrace_id", "LoopbackTrace"}}}}
                              .dump();
        }
    } else if (path.rfind("/v0/", 0) == 0) {
        // The same check as a test would make, with no key to compare; its complaints become the
        // error text of the reply.
        std::string problems = CheckTenjinRequest(request);
        answer.status = problems.empty() ? 200 : 400;
        answer.body = problems.empty() ? "{}" : Json{{"error", problems}}.dump();
    } else {
        answer.body = "{}";
    }
    return answer;
}

// Returns a copy, since Serve threads may append to the list as soon as the lock is gone.
std::vector<CollectedRequest> LoopbackCollector::Requests() const {
    std::lock_guard<std::mutex> lock(m_Mutex);
    return m_Requests;
}

// Returns true at once when enough requests are already there and false on timeout. It counts
// requests on arrival, so the last one may still be unanswered and its status not yet set.
bool LoopbackCollector::WaitFor(size_t count, double seconds) const {
    std::unique_lock<std::mutex> lock(m_Mutex);
    return m_Arrived.wait_for(lock, std::chrono::duration<double>(seconds),
                              [&] { return m_Requests.size() >= count; });
}

// Runs on the acceptor thread until m_Stop is set.
void LoopbackCollector::Accept() {
    while (!m_Stop) {
        pollfd wait{m_Listen, POLLIN, 0};
        // The 20 ms limit lets the loop look at m_Stop regularly; a blocking accept would keep the
        // destructor waiting for a client that never comes.
        if (::poll(&wait, 1, 20) <= 0) continue;
        int socket = ::accept(m_Listen, nullptr, nullptr);
        if (socket < 0) continue;
        // The socket is listed before its thread starts, so the destructor's shutdown finds it and
        // Serve's removal at the end has an entry to remove. Threads of finished connections stay
        // in m_Connections until the destructor joins them.
        std::lock_guard<std::mutex> lock(m_Mutex);
        m_Open.push_back(socket);
        m_Connections.emplace_back([this, socket] { Serve(socket); });
    }
}

// Handles one connection for its whole life: requests are answered one after another, and bytes
// beyond the current one stay in buffer for the next. Each way out passes through done, which
// closes the socket.
void LoopbackCollector::Serve(int socket) {
    std::string buffer;
    char chunk[8192];
    // Reads until the buffer holds at least size bytes; false when the peer went or we stop.
    auto fill = [&](size_t size) {
        while (buffer.size() < size) {
            // The short poll keeps m_Stop in view while the client is silent.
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
        // Asks for one byte more than is there, which means any new data at all, and then looks
        // again for the blank line that ends the headers.
        while ((end = buffer.find("\r\n\r\n")) == std::string::npos)
            if (!fill(buffer.size() + 1)) goto done;
        {
            CollectedRequest request;
            std::string head = buffer.substr(0, end);
            size_t lineEnd = head.find("\r\n");
            std::string first = head.substr(0, lineEnd);
            request.method = first.substr(0, first.find(' '));
            // The path lies between the first and the last space: in "POST /v2/k/init HTTP/1.1"
            // these are at 4 and 15, which gives the 10 characters "/v2/k/init". A query string
            // would stay part of it.
            request.path = first.substr(first.find(' ') + 1, first.rfind(' ') - first.find(' ') - 1);
            // at stands on the line break before each header, hence the + 2 to step over it.
            // Without headers lineEnd is npos and the loop does not run. A name sent twice keeps
            // its last value.
            for (size_t at = lineEnd; at != std::string::npos && at < head.size();) {
                size_t next = head.find("\r\n", at + 2);
                std::string line =
                    head.substr(at + 2, next == std::string::npos ? std::string::npos : next - at - 2);
                size_t colon = line.find(':');
                if (colon != std::string::npos)
                    request.headers[Lower(line.substr(0, colon))] = Trim(line.substr(colon + 1));
                at = next;
            }
            // The body's size comes from Content-Length alone; without that header the body is
            // taken as empty.
            size_t length =
                request.headers.count("content-length") ? std::stoul(request.headers["content-length"]) : 0;
            // The 4 is the blank line's "\r\n\r\n". With end at 100 and a length of 50 the buffer
            // must hold 154 bytes, and as many are erased below once the body is copied.
            if (!fill(end + 4 + length)) goto done;
            request.body = buffer.substr(end + 4, length);
            buffer.erase(0, end + 4 + length);
            // body keeps the bytes as sent, which signatures are computed over, while text is the
            // readable form. The lookup adds an empty content-encoding entry to headers when the
            // client sent none.
            request.text =
                request.headers["content-encoding"] == "gzip" ? Inflate(request.body) : request.body;

            // Copied under the lock but called outside it, so a handler may itself call Requests
            // or SetHandler without a deadlock. Several connections may run the handler at the
            // same time.
            Handler handler;
            {
                std::lock_guard<std::mutex> lock(m_Mutex);
                handler = m_Handler;
            }
            CollectorAnswer answer = handler ? handler(request) : DefaultAnswer(request);
            // The hold is counted from here, after the handler returned, so time spent in the
            // handler comes on top of it.
            const auto until = std::chrono::steady_clock::now() + std::chrono::duration<double>(answer.hold);
            // Recorded on arrival, unanswered; the status is set once the answer went out.
            size_t index = 0;
            {
                std::lock_guard<std::mutex> lock(m_Mutex);
                index = m_Requests.size();
                m_Requests.push_back(request);
            }
            m_Arrived.notify_all();
            // A dropped request stays recorded, but the client sees the connection close without a
            // reply.
            if (answer.drop) goto done;
            bool gone = false;
            // Waits in steps of 10 ms, so that a stop or a client's timeout ends the hold early.
            // MSG_PEEK leaves bytes of a following request in the socket for fill to read.
            while (!m_Stop && !gone && std::chrono::steady_clock::now() < until) {
                pollfd wait{socket, POLLIN, 0};
                // A client that gives up closes its end.
                if (::poll(&wait, 1, 10) > 0 && ::recv(socket, chunk, sizeof(chunk), MSG_PEEK) <= 0)
                    gone = true;
            }
            if (gone || m_Stop) goto done;
            // Content-Length lets the client find the end of the answer while the connection stays
            // open for its next request.
            std::string reply =
                "HTTP/1.1 " + std::to_string(answer.status) + " " + Reason(answer.status) + "\r\n";
            for (const auto& [name, value] : answer.headers) reply += name + ": " + value + "\r\n";
            reply +=
                "Content-Type: application/json\r\nContent-Length: " + std::to_string(answer.body.size()) +
                "\r\n\r\n" + answer.body;
            if (!SendAll(socket, reply)) goto done;
            // Reached only after the whole reply was sent. The index, not a reference, was kept
            // because other connections may have grown the vector and moved its elements
            // meanwhile.
            std::lock_guard<std::mutex> lock(m_Mutex);
            m_Requests[index].status = answer.status;
            m_Requests[index].answer = answer.body;
        }
    }
done:
    ::shutdown(socket, SHUT_RDWR);
    // Removing and closing happen under one lock: otherwise the destructor could shut down a
    // descriptor number that was already closed and given to something else.
    std::lock_guard<std::mutex> lock(m_Mutex);
    m_Open.erase(std::remove(m_Open.begin(), m_Open.end(), socket), m_Open.end());
    ::close(socket);
}

// Splits at & and = before decoding, so encoded separators stay part of the value: "a=1%262&b"
// gives a as "1&2" and b as an empty text. Of a name sent twice the last value counts.
std::map<std::string, std::string> ParseForm(const std::string& body) {
    std::map<std::string, std::string> form;
    size_t start = 0;
    // start may equal the size, after a trailing & or for an empty body; the pair is then empty
    // and is skipped below.
    while (start <= body.size()) {
        size_t end = body.find('&', start);
        std::string pair = body.substr(start, end == std::string::npos ? std::string::npos : end - start);
        size_t eq = pair.find('=');
        auto decode = [](const std::string& text) {
            std::string out;
            for (size_t i = 0; i < text.size(); ++i) {
                // A % needs two characters after it: in "%41" i + 2 is 2, below the size of 3, so
                // it becomes "A". A cut-off "%4" at the end is kept as it stands.
                if (text[i] == '%' && i + 2 < text.size()) {
                    out += static_cast<char>(std::stoi(text.substr(i + 1, 2), nullptr, 16));
                    i += 2;
                } else {
                    out += text[i] == '+' ? ' ' : text[i];
                }
            }
            return out;
        };
        if (!pair.empty()) form[decode(pair.substr(0, eq))] = eq == std::string::npos ? "" : decode(pair.substr(eq + 1));
        if (end == std::string::npos) break;
        start = end + 1;
    }
    return form;
}

namespace {
// The values and formats below are those of the services' public documentation, as recalled
// (docs/analytics.md says which and where).
const std::regex& GaOsVersion() {
    // A platform name, a space and up to three dotted numbers, such as "ios 17.2.1". Being static,
    // the pattern is compiled once; connection threads can share it, since matching does not
    // change it.
    static const std::regex s_Pattern(
        "^(ios|android|windows|windows_phone|blackberry|roku|tizen|nacl|mac_osx|tvos|webplayer|linux) "
        "[0-9]{0,5}(\\.[0-9]{0,5}){0,2}$");
    return s_Pattern;
}
// The names are the same twelve as in GaOsVersion's pattern; a platform added to one has to be
// added to the other.
bool GaPlatform(const std::string& platform) {
    static const std::set<std::string> s_Names{"ios",  "android", "windows", "windows_phone", "blackberry", "roku",
                                               "tizen", "nacl",   "mac_osx", "tvos",          "webplayer",  "linux"};
    return s_Names.count(platform) > 0;
}
}  // namespace

// Lists what is wrong with one event as pairs of error type and field path, such as "required" and
// "/user_id"; an empty list means the event passes. The common fields are checked first, then
// those of its category.
std::vector<std::pair<std::string, std::string>> GameAnalyticsEventErrors(const Json& event) {
    std::vector<std::pair<std::string, std::string>> errors;
    auto error = [&](const char* type, const std::string& field) { errors.emplace_back(type, "/" + field); };
    // Nothing below makes sense for a value without fields, so this is the one error reported for
    // it.
    if (!event.is_object()) {
        error("type", "");
        return errors;
    }
    auto has = [&](const char* field) { return event.contains(field); };
    // Gives an empty text for a field that is missing or not a string. Callers that test a pattern
    // after requireText skip the empty text, so one fault is not reported twice.
    auto text = [&](const char* field) {
        return has(field) && event[field].is_string() ? event[field].get<std::string>() : std::string();
    };
    // A required text of 1 to longest characters.
    auto requireText = [&](const char* field, size_t longest) {
        if (!has(field)) return error("required", field);
        if (!event[field].is_string()) return error("type", field);
        // size counts bytes, so a letter that takes two bytes in UTF-8 uses two of the limit.
        size_t size = event[field].get<std::string>().size();
        if (size == 0) error("min_length", field);
        if (size > longest) error("max_length", field);
    };
    // A required whole number not below least; 3.0 is refused as a type, since JSON keeps it as a
    // floating-point number.
    auto requireInteger = [&](const char* field, int64_t least) {
        if (!has(field)) return error("required", field);
        if (!event[field].is_number_integer()) return error("type", field);
        if (event[field].get<int64_t>() < least) error("minimum", field);
    };
    // A lower-case UUID of version 4: the third group starts with 4 and the fourth with 8, 9, a or
    // b.
    static const std::regex kUuid("^[0-9a-f]{8}-[0-9a-f]{4}-4[0-9a-f]{3}-[89ab][0-9a-f]{3}-[0-9a-f]{12}$");
    static const std::regex kPart("[A-Za-z0-9 \\-_.()!?]{1,64}");
    // One to five parts joined by colons, each of 1 to 64 characters: "shop:open" passes, "shop:"
    // fails for its empty second part.
    static const std::regex kDesign("^[A-Za-z0-9 \\-_.()!?]{1,64}(:[A-Za-z0-9 \\-_.()!?]{1,64}){0,4}$");
    // A status followed by one to three parts, so "Complete:world1:level2" passes and "Complete"
    // alone does not.
    static const std::regex kProgression(
        "^(Start|Fail|Complete):[A-Za-z0-9 \\-_.()!?]{1,64}(:[A-Za-z0-9 \\-_.()!?]{1,64}){0,2}$");
    static const std::regex kSdkName("^[a-z0-9_]{1,32}$");

    // The presence test comes first because reading a missing key from a const object is not
    // allowed.
    if (!has("v") || event["v"] != 2) error("not_in_allowed_values", "v");
    requireText("user_id", 64);
    requireInteger("client_ts", 0);
    requireText("sdk_version", 32);
    requireText("os_version", 32);
    if (!text("os_version").empty() && !std::regex_match(text("os_version"), GaOsVersion()))
        error("pattern", "os_version");
    requireText("manufacturer", 64);
    requireText("device", 64);
    requireText("platform", 32);
    if (!text("platform").empty() && !GaPlatform(text("platform"))) error("not_in_allowed_values", "platform");
    // An optional field: its absence is no error, but when it is there it has to hold 1 to 32
    // bytes.
    if (has("build")) requireText("build", 32);
    requireText("session_id", 64);
    if (!text("session_id").empty() && !std::regex_match(text("session_id"), kUuid)) error("pattern", "session_id");
    requireInteger("session_num", 1);

    const std::string category = text("category");
    // A user event needs nothing beyond the common fields.
    if (category == "user") return errors;
    if (category == "session_end") {
        requireInteger("length", 0);
    } else if (category == "progression") {
        std::string id = text("event_id");
        if (!std::regex_match(id, kProgression)) error("pattern", "event_id");
        // Any id that does not begin with "Start:" needs an attempt number from 1, which includes
        // a malformed or missing id; such an event reports both errors.
        if (id.rfind("Start:", 0) != 0) requireInteger("attempt_num", 1);
    } else if (category == "design") {
        // A missing event_id reads as empty text, which the pattern refuses, so no separate
        // presence check is needed.
        if (!std::regex_match(text("event_id"), kDesign)) error("pattern", "event_id");
        if (has("value") && !event["value"].is_number()) error("type", "value");
        if (has("custom_fields")) {
            const Json& fields = event["custom_fields"];
            // At most 50 fields, and for each a key of 1 to 64 bytes with a number or a string of
            // up to 256 bytes. A bad entry is reported under its own key, so several can be named
            // at once.
            if (!fields.is_object() || fields.size() > 50) error("type", "custom_fields");
            else
                for (const auto& [key, value] : fields.items())
                    if (key.empty() || key.size() > 64 || !(value.is_string() || value.is_number()) ||
                        (value.is_string() && value.get<std::string>().size() > 256))
                        error("type", "custom_fields/" + key);
        }
    } else if (category == "error") {
        static const std::set<std::string> s_Severities{"debug", "info", "warning", "error", "critical"};
        if (s_Severities.count(text("severity")) == 0) error("not_in_allowed_values", "severity");
        // A missing message and one that is not a string count as the same error, while an empty
        // message passes.
        if (!has("message") || !event["message"].is_string()) error("required", "message");
        else if (event["message"].get<std::string>().size() > 8192) error("max_length", "message");
    } else if (category == "ads") {
        static const std::set<std::string> s_Actions{"clicked", "show", "failed_show", "reward_received"};
        static const std::set<std::string> s_Types{"video",        "rewarded_video", "playable",
                                                   "interstitial", "offer_wall",     "banner"};
        // As text gives an empty string for missing fields, absence shows up here as a value that
        // is not allowed.
        if (s_Actions.count(text("ad_action")) == 0) error("not_in_allowed_values", "ad_action");
        if (s_Types.count(text("ad_type")) == 0) error("not_in_allowed_values", "ad_type");
        if (!std::regex_match(text("ad_sdk_name"), kSdkName)) error("pattern", "ad_sdk_name");
        requireText("ad_placement", 64);
    } else {
        error("not_in_allowed_values", "category");
    }
    return errors;
}

// Checks a whole call: path, method, headers, signature and then the JSON. It gathers the problems
// instead of stopping at the first, so one failed test shows them together; only a body that
// cannot be read further returns early.
std::string CheckGameAnalyticsRequest(const CollectedRequest& request, const std::string& gameKey,
                                      const std::string& secretKey) {
    std::string problems;
    auto problem = [&](const std::string& text) { problems += text + "; "; };
    const std::string root = "/v2/" + gameKey + "/";
    const bool init = request.path == root + "init";
    // A path that is neither of the two is reported and the body is then still checked as an
    // events call.
    if (!init && request.path != root + "events") problem("unexpected path " + request.path);
    if (request.method != "POST") problem("method " + request.method);
    if (request.headers.count("content-type") == 0 ||
        request.headers.at("content-type") != "application/json")
        problem("no JSON content type");
    if (request.headers.count("content-encoding") == 0 || request.headers.at("content-encoding") != "gzip")
        problem("body not gzip-encoded");
    // Signed over body, the compressed bytes as sent; a signature over the unzipped text would not
    // match.
    if (request.headers.count("authorization") == 0 ||
        request.headers.at("authorization") != Signature(secretKey, request.body))
        problem("the Authorization header is not the body's HMAC-SHA256 under the secret key");
    Json body = Json::parse(request.text, nullptr, false);
    if (body.is_discarded()) {
        problem("the body is not gzip JSON");
        return problems;
    }
    if (init) {
        // contains gives false for a body that is not an object, so an array sent to init is
        // reported as lacking each of the three fields.
        for (const char* field : {"platform", "os_version", "sdk_version"})
            if (!body.contains(field) || !body[field].is_string())
                problem(std::string("init without ") + field);
        if (body.contains("platform") && body["platform"].is_string() && !GaPlatform(body["platform"].get<std::string>()))
            problem("init with an unknown platform");
        if (body.contains("os_version") && body["os_version"].is_string() &&
            !std::regex_match(body["os_version"].get<std::string>(), GaOsVersion()))
            problem("init with a malformed os_version");
        return problems;
    }
    if (!body.is_array() || body.empty()) {
        problem("events call without an array of events");
        return problems;
    }
    // Each error is named with its event's category, so a batch of mixed events still shows which
    // kind failed.
    for (const Json& event : body) {
        std::string category = event.is_object() ? event.value("category", std::string()) : std::string();
        for (const auto& [type, at] : GameAnalyticsEventErrors(event))
            problem("a " + (category.empty() ? std::string("category-less") : category) + " event: " + type + " " + at);
    }
    return problems;
}

// The events of a call that the answer accepted: all of them for a 200, and for a 400 those its
// answer does not name. Other statuses, and paths not ending in the 7 characters of "/events",
// give none.
std::vector<Json> TakenGameAnalyticsEvents(const CollectedRequest& request) {
    std::vector<Json> taken;
    const bool events = request.path.size() >= 7 && request.path.compare(request.path.size() - 7, 7, "/events") == 0;
    if (!events || (request.status != 200 && request.status != 400)) return taken;
    Json body = Json::parse(request.text, nullptr, false);
    if (!body.is_array()) return taken;
    std::vector<Json> refused;
    if (request.status == 400) {
        Json answer = Json::parse(request.answer, nullptr, false);
        // A 400 that names no event refuses them all.
        if (!answer.is_array()) return taken;
        for (const Json& entry : answer)
            if (entry.is_object() && entry.contains("event")) refused.push_back(entry["event"]);
    }
    // Each refusal is used up by one match, so equal events are told apart by number: with A, A, B
    // sent and one A refused, the second A and B are taken.
    for (const Json& event : body) {
        auto found = std::find(refused.begin(), refused.end(), event);
        if (found != refused.end()) {
            refused.erase(found);
            continue;
        }
        taken.push_back(event);
    }
    return taken;
}

// Checks path, method, form fields and the JSON inside two of them, and gathers the problems. An
// empty appId leaves out the comparison with the test's own app and token.
std::string CheckFacebookRequest(const CollectedRequest& request, const std::string& appId,
                                 const std::string& clientToken) {
    std::string problems;
    auto problem = [&](const std::string& text) { problems += text + "; "; };
    // Versions past their end of life are upgraded or refused by the service; from v22.0 on they
    // are available (as far as the public changelog was known here).
    static const std::regex kPath("^/v([0-9]+)\\.0/([0-9]+)/activities$");
    std::smatch match;
    // For "/v22.0/123/activities" the groups are "22" and "123". match points into request.path,
    // so it is usable only while the request lives.
    if (!std::regex_match(request.path, match, kPath)) {
        problem("unexpected path " + request.path);
    } else {
        if (std::stoi(match[1].str()) < 22) problem("Graph API version v" + match[1].str() + ".0 is past its end date");
        if (!appId.empty() && match[2].str() != appId) problem("the path names another app");
    }
    if (request.method != "POST") problem("method " + request.method);
    auto type = request.headers.find("content-type");
    if (type == request.headers.end() || type->second != "application/x-www-form-urlencoded")
        problem("not form-encoded");
    std::map<std::string, std::string> form = ParseForm(request.body);
    // Looks up without adding to the map, so the count tests below still tell a missing field from
    // an empty one.
    auto field = [&](const char* name) {
        auto found = form.find(name);
        return found == form.end() ? std::string() : found->second;
    };
    if (field("event") != "CUSTOM_APP_EVENTS") problem("event is not CUSTOM_APP_EVENTS");
    for (const char* flag : {"advertiser_tracking_enabled", "application_tracking_enabled"})
        if (field(flag) != "0" && field(flag) != "1") problem(std::string(flag) + " is not 0 or 1");
    static const std::regex kUuid("^[0-9a-fA-F]{8}-[0-9a-fA-F]{4}-[0-9a-fA-F]{4}-[0-9a-fA-F]{4}-[0-9a-fA-F]{12}$");
    const std::string advertiser = field("advertiser_id");
    // A field that is present has to be well formed, so an empty advertiser_id is reported here
    // while a missing one is not.
    if (form.count("advertiser_id") > 0 && !std::regex_match(advertiser, kUuid))
        problem("advertiser_id is not an advertising id");
    if (field("advertiser_tracking_enabled") == "1" && advertiser.empty())
        problem("advertiser tracking on without an advertiser_id");
    // The API names advertiser_id or attribution as required; the service's SDKs send anon_id
    // instead when the device gives neither, and it is taken.
    if (advertiser.empty() && field("attribution").empty() && field("anon_id").empty())
        problem("neither advertiser_id, attribution nor anon_id");
    // "XZ" and then 36 hexadecimal digits or hyphens, the length of a UUID, so 38 characters in
    // all.
    static const std::regex kAnon("^XZ[0-9a-fA-F-]{36}$");
    if (form.count("anon_id") > 0 && !std::regex_match(field("anon_id"), kAnon)) problem("malformed anon_id");
    // A missing or broken field does not throw here but gives a value that is no array, and so
    // ends up as a problem below.
    Json extinfo = Json::parse(field("extinfo"), nullptr, false);
    static const std::regex kVersion("^[0-9]+(\\.[0-9]+){0,2}$");
    // The size is tested before the entries are read, so index 0 and, in the next branch, index 4
    // are known to exist.
    if (!extinfo.is_array() || extinfo.size() != 16 || extinfo[0] != "a2")
        problem("extinfo is not the 16-entry a2 array");
    else if (!extinfo[4].is_string() || !std::regex_match(extinfo[4].get<std::string>(), kVersion))
        problem("extinfo's OS version is not a version number");
    Json events = Json::parse(field("custom_events"), nullptr, false);
    // 1 to 40 characters, of which the first may not be a space or hyphen: "level_up" passes,
    // "-up" does not.
    static const std::regex kName("^[0-9a-zA-Z_][0-9a-zA-Z _-]{0,39}$");
    if (!events.is_array() || events.empty()) {
        problem("custom_events is not an array of events");
    } else {
        for (const Json& event : events) {
            if (!event.is_object() || !event.contains("_eventName") || !event["_eventName"].is_string() ||
                !std::regex_match(event["_eventName"].get<std::string>(), kName))
                problem("an event without a valid _eventName");
            if (!event.is_object() || !event.contains("_logTime") || !event["_logTime"].is_number_integer())
                problem("an event without _logTime");
        }
    }
    const std::string token = field("access_token");
    // With an appId the whole token has to be equal; without one only the separator is looked for.
    if (token.find('|') == std::string::npos) problem("access_token is not <app id>|<client token>");
    else if (!appId.empty() && token != appId + "|" + clientToken) problem("access_token names other credentials");
    return problems;
}

// Checks the two calls, event and purchase, which share the device fields; a purchase needs its
// product, currency, price and quantity as well. An empty apiKey leaves only the presence of basic
// authentication to be tested.
std::string CheckTenjinRequest(const CollectedRequest& request, const std::string& apiKey) {
    std::string problems;
    auto problem = [&](const std::string& text) { problems += text + "; "; };
    const bool open = request.path == "/v0/event";
    const bool purchase = request.path == "/v0/purchase";
    if (!open && !purchase) problem("unexpected path " + request.path);
    if (request.method != "POST") problem("method " + request.method);
    auto authorization = request.headers.find("authorization");
    if (authorization == request.headers.end() || authorization->second.rfind("Basic ", 0) != 0)
        problem("no basic authentication");
    else if (!apiKey.empty()) {
        unsigned char text[256];
        // Basic authentication encodes user:password, and here the key is the user with no
        // password, hence the closing colon: the key "ab" is sent as base64 of "ab:", which is
        // "YWI6".
        std::string user = apiKey + ":";
        int length = EVP_EncodeBlock(text, reinterpret_cast<const unsigned char*>(user.data()), static_cast<int>(user.size()));
        if (authorization->second != "Basic " + std::string(reinterpret_cast<const char*>(text), static_cast<size_t>(length)))
            problem("the basic authentication is not the app's key");
    }
    std::map<std::string, std::string> form = ParseForm(request.body);
    auto field = [&](const char* name) {
        auto found = form.find(name);
        return found == form.end() ? std::string() : found->second;
    };
    static const std::regex kUuid("^[0-9a-fA-F]{8}-[0-9a-fA-F]{4}-[0-9a-fA-F]{4}-[0-9a-fA-F]{4}-[0-9a-fA-F]{12}$");
    static const std::regex kVersion("^[0-9]+(\\.[0-9]+){0,2}$");
    if (field("bundle_id").empty()) problem("no bundle_id");
    if (field("platform") != "android" && field("platform") != "ios") problem("platform is not android or ios");
    if (!std::regex_match(field("os_version"), kVersion)) problem("os_version is not a version number");
    // A missing field is an empty text, which the pattern refuses, so this reports both a missing
    // and a malformed id.
    if (!std::regex_match(field("analytics_installation_id"), kUuid)) problem("no analytics_installation_id");
    if (field("limit_ad_tracking") != "0" && field("limit_ad_tracking") != "1") problem("limit_ad_tracking is not 0 or 1");
    if (form.count("advertising_id") > 0 && !std::regex_match(field("advertising_id"), kUuid))
        problem("advertising_id is not an advertising id");
    // An advertising id is needed only when tracking is not limited; with the limit set it may be
    // left out, but when sent it must still be a UUID.
    if (field("limit_ad_tracking") == "0" && field("advertising_id").empty())
        problem("tracking allowed without an advertising_id");
    if (purchase) {
        static const std::regex kCurrency("^[A-Z]{3}$");
        // Digits with an optional fraction: "4" and "4.99" pass, while ".99", "4," and "-1" fail.
        static const std::regex kPrice("^[0-9]+(\\.[0-9]+)?$");
        if (field("product_id").empty()) problem("no product_id");
        if (!std::regex_match(field("currency"), kCurrency)) problem("currency is not an ISO 4217 code");
        if (!std::regex_match(field("price"), kPrice)) problem("price is not a decimal number");
        // Compared as text, so no number is parsed: "3" passes, while "1.5" and "-1" fail for a
        // character that is not a digit.
        if (field("quantity").empty() || field("quantity").find_first_not_of("0123456789") != std::string::npos ||
            field("quantity") == "0")
            problem("quantity is not a whole number from 1");
    }
    return problems;
}

}  // namespace testing_support
