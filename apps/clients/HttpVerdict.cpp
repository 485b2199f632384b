/*
 * Turns an HTTP response into a delivery verdict with a reason for the log, and masks given
 * secrets in a text.
 */
#include "apps/clients/HttpVerdict.h"

namespace apps::clients {

DeliveryResult JudgeAnswer(const HttpResponse& response, const std::string& what) {
    DeliveryResult result;
    const long status = response.status;
    if (status >= 200 && status < 300) {
        result.verdict = Verdict::Accepted;
        return result;
    }
    if (status == 0) {
        result.verdict = Verdict::Retry;
        result.reason = what + ": " + response.error;
        return result;
    }
    // A short excerpt of the service's own explanation helps whoever reads the log.
    std::string excerpt = response.body.substr(0, 200);
    // Line breaks become spaces so that the reason stays on one log line.
    for (char& c : excerpt)
        if (c == '\n' || c == '\r') c = ' ';
    result.reason =
        what + " answered HTTP " + std::to_string(status) + (excerpt.empty() ? "" : ": " + excerpt);
    result.retryAfter = response.retryAfter;
    if (status == 408 || status == 429 || status >= 500)
        result.verdict = Verdict::Retry;
    else if (status == 401 || status == 403 || status == 404 || (status >= 300 && status < 400))
        result.verdict = Verdict::Halt;
    else
        result.verdict = Verdict::Rejected;
    return result;
}

std::string Redact(std::string text, const std::vector<std::string>& secrets) {
    for (const std::string& secret : secrets) {
        // An empty string is found at every position, so without this skip masks would be inserted
        // all through the text.
        if (secret.empty()) continue;
        // The search resumes three characters on, past the inserted mask; otherwise a secret of
        // "*" would match its own replacement and the loop would never end.
        for (size_t at = text.find(secret); at != std::string::npos; at = text.find(secret, at + 3))
            text.replace(at, secret.size(), "***");
    }
    return text;
}

}  // namespace apps::clients
