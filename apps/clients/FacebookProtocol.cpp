/*
 * Delivers a batch of queued calls as one form-encoded POST and turns the answer into a verdict.
 * Only activate_app and log_app_event become events; other calls are skipped. An anonymous id,
 * kept on the device by DeliveryState, is sent with each request. The HTTP answer is judged first,
 * and an error in the body can then change a rejection into a retry or a halt.
 */
#include "apps/clients/FacebookProtocol.h"

#include <cmath>
#include <nlohmann/json.hpp>

#include "apps/clients/HttpVerdict.h"

namespace apps::clients {

namespace {
using Json = nlohmann::json;

// Form encoding of one value (RFC 3986 unreserved characters stay as they are).
std::string FormValue(const std::string& text) {
    static const char* kHex = "0123456789ABCDEF";
    std::string out;
    // Encoding goes byte by byte, so a space becomes %20 and a two-byte UTF-8 character becomes
    // two escapes. The unsigned type keeps both hex indexes between 0 and 15.
    for (unsigned char c : text) {
        if (std::isalnum(c) || c == '-' || c == '_' || c == '.' || c == '~') {
            out += static_cast<char>(c);
        } else {
            out += '%';
            out += kHex[c >> 4];
            out += kHex[c & 15];
        }
    }
    return out;
}

// Event names the service takes: a letter, digit or underscore, then up to 39 of those, spaces or hyphens.
bool ValidName(const std::string& name) {
    if (name.empty() || name.size() > 40) return false;
    for (size_t i = 0; i < name.size(); ++i) {
        unsigned char c = static_cast<unsigned char>(name[i]);
        bool plain = std::isalnum(c) || c == '_';
        if (!plain && (i == 0 || (c != ' ' && c != '-'))) return false;
    }
    return true;
}

// Graph API errors that mean "later" (rate limits) and "never with these credentials".
bool IsThrottle(int code) {
    return code == 4 || code == 17 || code == 32 || code == 341 || code == 613;
}
bool IsCredentials(const Json& error) {
    int code = error.value("code", 0);
    return error.value("type", std::string()) == "OAuthException" || code == 190 || code == 102 ||
           code == 10 || code == 200;
}
}  // namespace

FacebookProtocol::FacebookProtocol(FacebookEndpoint endpoint)
    : m_Endpoint(std::move(endpoint)), m_State(m_Endpoint.statePath) {}

DeliveryResult FacebookProtocol::Deliver(const std::vector<QueuedEvent>& batch, HttpSession& http) {
    DeliveryResult result;
    // Starting from Accepted means that a batch whose calls are all skipped counts as handled,
    // with no request made.
    result.verdict = Verdict::Accepted;
    Json events = Json::array();
    for (const QueuedEvent& call : batch) {
        // A payload that does not parse is not an object, so a log_app_event with one lands in the
        // final branch and is skipped. activate_app never looks at its payload.
        Json payload = Json::parse(call.payload, nullptr, false);
        Json event;
        if (call.call == "activate_app") {
            event = Json{{"_eventName", "fb_mobile_activate_app"}};
        } else if (call.call == "log_app_event" && payload.is_object()) {
            std::string name = payload.value("name", std::string());
            if (!ValidName(name)) {
                result.skipped.emplace_back(
                    call.id, "app event name '" + name + "' is not 1 to 40 letters, digits, _ - or spaces");
                continue;
            }
            event = Json{{"_eventName", name}};
            if (payload.contains("value_to_sum") && payload["value_to_sum"].is_number())
                event["_valueToSum"] = payload["value_to_sum"];
            // Parameters become top-level keys of the event, beside the underscore-prefixed ones,
            // and not a nested object.
            if (payload.contains("parameters") && payload["parameters"].is_object())
                for (const auto& [key, value] : payload["parameters"].items()) event[key] = value;
        } else {
            result.skipped.emplace_back(call.id, "");
            continue;
        }
        // The service gets whole seconds, so a time of 12.9 is sent as 12. It is set after the
        // parameters, so a parameter with this name cannot replace it.
        event["_logTime"] = static_cast<int64_t>(std::floor(call.time));
        events.push_back(std::move(event));
    }
    if (events.empty()) return result;

    Json state = m_State.Load();
    // The id is created the first time there is something to send and then reused, so later
    // batches carry the same one. A missing or non-string id replaces the whole state, and the new
    // id is used for this batch even if saving fails.
    if (!state.contains("anon_id") || !state["anon_id"].is_string()) {
        state = Json{{"anon_id", "XZ" + DeliveryState::NewUuid()}};
        m_State.Save(state);
    }
    const DeviceInfo& device = m_Endpoint.device;
    // The entries are told apart by position, so the empty strings must stay to keep the others in
    // their places.
    Json extinfo = Json::array(
        {"a2", "", "", "", device.osVersion, device.device, "en_US", "GMT", "", "", "", "", "", "", "", ""});
    std::string body = "event=CUSTOM_APP_EVENTS&advertiser_tracking_enabled=0&application_tracking_enabled=1";
    body += "&anon_id=" + FormValue(state["anon_id"].get<std::string>());
    body += "&extinfo=" + FormValue(extinfo.dump());
    body += "&custom_events=" + FormValue(events.dump());
    // The token joins the app id and client token with '|', which FormValue encodes as %7C.
    body += "&access_token=" + FormValue(m_Endpoint.appId + "|" + m_Endpoint.clientToken);

    HttpRequest request;
    request.url = m_Endpoint.url + "/" + m_Endpoint.appId + "/activities";
    request.body = body;
    request.timeout = m_Endpoint.timeout;
    request.headers = {"Content-Type: application/x-www-form-urlencoded"};
    HttpResponse response = http.Post(request);
    const std::vector<std::string> secrets{m_Endpoint.appId, m_Endpoint.clientToken};
    // Redaction comes before the answer is judged or parsed, so text taken from the response from
    // here on has already been through it.
    response.error = Redact(response.error, secrets);
    response.body = Redact(response.body, secrets);
    DeliveryResult answer = JudgeAnswer(response, "the app events call");
    // The Graph API answers most faults with 400 and says in the body which kind it is.
    Json reply = Json::parse(response.body, nullptr, false);
    if (answer.verdict == Verdict::Rejected && reply.is_object() && reply.contains("error") &&
        reply["error"].is_object()) {
        // Throttling is tested first because IsCredentials accepts the type "OAuthException" with
        // whatever code. An error of that type with code 4 must give Retry, and the other order
        // would give Halt.
        if (IsThrottle(reply["error"].value("code", 0)))
            answer.verdict = Verdict::Retry;
        else if (IsCredentials(reply["error"]))
            answer.verdict = Verdict::Halt;
    }
    // The skip list is handed over only with an accepted batch. Under another verdict it is
    // dropped, and the same calls are sorted out again if the batch is delivered again.
    if (answer.verdict == Verdict::Accepted) answer.skipped = std::move(result.skipped);
    return answer;
}

}  // namespace apps::clients
