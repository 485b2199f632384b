#include "apps/clients/HttpSession.h"

#include "apps/clients/SystemCertificates.h"

#include <curl/curl.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <mutex>

namespace apps::clients {

namespace {
// The answer body as it arrives, up to the cap.
struct Body {
    std::string* text;
    bool tooLong = false;
};

size_t Append(char* data, size_t size, size_t count, void* target) {
    auto* body = static_cast<Body*>(target);
    const size_t bytes = size * count;
    if (bytes > HttpSession::kMaxAnswerBytes - body->text->size()) {
        // Fewer bytes than given ends the transfer.
        body->tooLong = true;
        return 0;
    }
    body->text->append(data, bytes);
    return bytes;
}

// Picks Retry-After (seconds) out of the header lines.
size_t Header(char* data, size_t size, size_t count, void* target) {
    std::string line(data, size * count);
    // The name with its colon is 12 characters, which is why 12 is the cut below. "Retry-After:
    // 120" leaves " 120", and std::stod skips the space.
    constexpr const char* kName = "retry-after:";
    if (line.size() > 12) {
        std::string head = line.substr(0, 12);
        std::transform(head.begin(), head.end(), head.begin(),
                       [](unsigned char c) { return std::tolower(c); });
        if (head == kName) {
            try {
                *static_cast<double*>(target) = std::max(0.0, std::stod(line.substr(12)));
            } catch (const std::exception&) {
                // An HTTP date instead of seconds: the client's own backoff applies.
            }
        }
    }
    return size * count;
}

// A non-zero result makes libcurl abort the transfer, which then ends in Post's error branch. A
// null flag means the transfer cannot be stopped this way.
int Progress(void* stop, curl_off_t, curl_off_t, curl_off_t, curl_off_t) {
    const auto* flag = static_cast<const std::atomic<bool>*>(stop);
    return flag != nullptr && flag->load() ? 1 : 0;
}
}  // namespace

struct HttpSession::Handle {
    CURL* curl = nullptr;
    // The exchange runs in a multi handle so that another thread can wake its wait at once.
    CURLM* multi = nullptr;
};

// curl_global_init must run before any handle is made, and the once flag holds it to one run per
// process even with several sessions.
void HttpSession::Prepare() {
    static std::once_flag s_Global;
    std::call_once(s_Global, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

HttpSession::HttpSession(const std::atomic<bool>* stop) : m_Handle(std::make_unique<Handle>()), m_Stop(stop) {
    Prepare();
    m_Handle->curl = curl_easy_init();
    m_Handle->multi = curl_multi_init();
}

HttpSession::~HttpSession() {
    if (m_Handle->curl != nullptr) curl_easy_cleanup(m_Handle->curl);
    if (m_Handle->multi != nullptr) curl_multi_cleanup(m_Handle->multi);
}

void HttpSession::Wake() {
    if (m_Handle->multi != nullptr) curl_multi_wakeup(m_Handle->multi);
}

int HttpSession::Perform() {
    CURLM* multi = m_Handle->multi;
    if (curl_multi_add_handle(multi, m_Handle->curl) != CURLM_OK) return CURLE_FAILED_INIT;
    CURLcode result = CURLE_OK;
    int running = 1;
    while (running > 0) {
        if (curl_multi_perform(multi, &running) != CURLM_OK) {
            result = CURLE_FAILED_INIT;
            break;
        }
        if (running == 0) break;
        // Stop wakes the poll; a second bounds how late a missed wake-up is seen.
        if (m_Stop != nullptr && m_Stop->load()) {
            result = CURLE_ABORTED_BY_CALLBACK;
            break;
        }
        curl_multi_poll(multi, nullptr, 0, 1000, nullptr);
    }
    int left = 0;
    while (CURLMsg* message = curl_multi_info_read(multi, &left))
        if (message->msg == CURLMSG_DONE && message->easy_handle == m_Handle->curl)
            result = message->data.result;
    curl_multi_remove_handle(multi, m_Handle->curl);
    return result;
}

HttpResponse HttpSession::Post(const HttpRequest& request) {
    HttpResponse response;
    CURL* curl = m_Handle->curl;
    if (curl == nullptr || m_Handle->multi == nullptr) {
        response.error = "the HTTP library could not start";
        return response;
    }
    curl_easy_reset(curl);
    curl_slist* headers = nullptr;
    for (const std::string& line : request.headers) headers = curl_slist_append(headers, line.c_str());
    // An empty Expect keeps bodies from waiting for a "100 Continue" first.
    headers = curl_slist_append(headers, "Expect:");
    char error[CURL_ERROR_SIZE] = {};
    // Within a millisecond and an hour: a cast of a larger time to long is undefined.
    const long timeout = std::isfinite(request.timeout)
                             ? static_cast<long>(std::clamp(request.timeout, 0.001, 3600.0) * 1000.0)
                             : 10000L;
    Body body{&response.body};
    curl_easy_setopt(curl, CURLOPT_URL, request.url.c_str());
    curl_easy_setopt(curl, CURLOPT_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(curl, CURLOPT_REDIR_PROTOCOLS_STR, "https");
    // A redirect is answered as such (JudgeAnswer halts on it), never followed with the keys.
    curl_easy_setopt(curl, CURLOPT_FOLLOWLOCATION, 0L);
    curl_easy_setopt(curl, CURLOPT_MAXREDIRS, 0L);
    // An answer that announces its length is refused before its body; Append caps the others.
    curl_easy_setopt(curl, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(kMaxAnswerBytes));
    curl_easy_setopt(curl, CURLOPT_NOPROXY, "127.0.0.1,localhost,::1");
    curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(curl, CURLOPT_POST, 1L);
    curl_easy_setopt(curl, CURLOPT_POSTFIELDS, request.body.data());
    curl_easy_setopt(curl, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(request.body.size()));
    curl_easy_setopt(curl, CURLOPT_HTTPHEADER, headers);
    curl_easy_setopt(curl, CURLOPT_TIMEOUT_MS, timeout);
    curl_easy_setopt(curl, CURLOPT_CONNECTTIMEOUT_MS, std::min(timeout, 10000L));
    curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, &Append);
    curl_easy_setopt(curl, CURLOPT_WRITEDATA, &body);
    curl_easy_setopt(curl, CURLOPT_HEADERFUNCTION, &Header);
    curl_easy_setopt(curl, CURLOPT_HEADERDATA, &response.retryAfter);
    curl_easy_setopt(curl, CURLOPT_XFERINFOFUNCTION, &Progress);
    curl_easy_setopt(curl, CURLOPT_XFERINFODATA, const_cast<std::atomic<bool>*>(m_Stop));
    curl_easy_setopt(curl, CURLOPT_NOPROGRESS, 0L);
    curl_easy_setopt(curl, CURLOPT_ERRORBUFFER, error);
    const std::string& certificates = SystemCertificates();
    if (!certificates.empty()) {
        curl_blob blob{const_cast<char*>(certificates.data()), certificates.size(), CURL_BLOB_NOCOPY};
        curl_easy_setopt(curl, CURLOPT_CAINFO_BLOB, &blob);
    }
    auto code = static_cast<CURLcode>(Perform());
    if (code == CURLE_OK) {
        curl_easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &response.status);
    } else if (code == CURLE_FILESIZE_EXCEEDED || (code == CURLE_WRITE_ERROR && body.tooLong)) {
        // The status line came before the body: the service's verdict stands without its text.
        curl_easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &response.status);
        response.error = "the answer is longer than " + std::to_string(kMaxAnswerBytes) + " bytes";
        response.body.clear();
    } else {
        response.status = 0;
        response.error = error[0] != '\0' ? error : curl_easy_strerror(code);
        response.body.clear();
    }
    curl_easy_setopt(curl, CURLOPT_HTTPHEADER, nullptr);
    curl_slist_free_all(headers);
    return response;
}

}  // namespace apps::clients
