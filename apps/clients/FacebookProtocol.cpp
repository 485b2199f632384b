#include "apps/clients/FacebookProtocol.h"

#include <cmath>
#include <ctime>
#include <nlohmann/json.hpp>

#include "apps/clients/FormEncoding.h"
#include "apps/clients/BoundedJson.h"
#include "apps/clients/HttpVerdict.h"

namespace apps::clients {

namespace {
using Json = nlohmann::json;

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

// An install id as made here, "XZ" and a UUID; a damaged one in the state file is made anew
// rather than sent (the service refuses every batch that carries it).
bool ValidAnonId(const std::string& id) {
    if (id.size() != 38 || id.compare(0, 2, "XZ") != 0) return false;
    for (size_t i = 2; i < id.size(); ++i)
        if (!std::isxdigit(static_cast<unsigned char>(id[i])) && id[i] != '-') return false;
    return true;
}

// Graph API error codes are small; a larger or fractional one reads as none.
constexpr int kMaxCode = 1 << 30;

// Graph API error codes that mean "later": throttling, and the service's own passing faults.
bool IsTransient(int code) {
    return code == 1 || code == 2 || code == 4 || code == 17 || code == 32 || code == 341 || code == 613;
}
// Codes that mean "never with these credentials": the token or session (190, 102) and the app's
// permissions (10, 200 to 299). An OAuthException of another code, such as 100 for an invalid
// parameter, is a refused call, not a refused key.
bool IsCredentials(int code) {
    return code == 190 || code == 102 || code == 10 || (code >= 200 && code <= 299);
}

// The zone's abbreviation now ("CET"), as the service's extinfo takes it.
std::string ZoneAbbreviation() {
    std::time_t now = std::time(nullptr);
    std::tm local{};
    char text[16] = {};
    if (localtime_r(&now, &local) == nullptr || std::strftime(text, sizeof(text), "%Z", &local) == 0) return "";
    return text;
}
}  // namespace

FacebookProtocol::FacebookProtocol(FacebookEndpoint endpoint)
    : m_Endpoint(std::move(endpoint)), m_State(m_Endpoint.statePath) {}

DeliveryResult FacebookProtocol::Deliver(const std::vector<QueuedEvent>& batch, HttpSession& http) {
    DeliveryResult result;
    result.verdict = Verdict::Accepted;
    Json events = Json::array();
    for (const QueuedEvent& call : batch) {
        Json payload = ParseBounded<Json>(call.payload, kMaxPayloadBytes);
        Json event;
        if (call.call == "activate_app") {
            event = Json{{"_eventName", "fb_mobile_activate_app"}};
        } else if (call.call == "log_app_event" && payload.is_object()) {
            std::string name = TextOf(payload, "name");
            auto activation = payload.find("activation_of_start");
            if (activation != payload.end() && activation->is_boolean() && activation->get<bool>()) {
                result.skipped.emplace_back(call.id, "");
                continue;
            }
            if (!ValidName(name)) {
                result.skipped.emplace_back(
                    call.id, "app event name '" + name + "' is not 1 to 40 letters, digits, _ - or spaces");
                continue;
            }
            event = Json{{"_eventName", name}};
            if (payload.contains("value_to_sum") && payload["value_to_sum"].is_number())
                event["_valueToSum"] = payload["value_to_sum"];
            if (payload.contains("parameters") && payload["parameters"].is_object())
                for (const auto& [key, value] : payload["parameters"].items()) event[key] = value;
        } else {
            result.skipped.emplace_back(call.id, "");
            continue;
        }
        // A stored time outside int64_t (a damaged record) goes out as the time of sending.
        event["_logTime"] = WholeSeconds(call.time, 0.0, 1e10, static_cast<int64_t>(std::time(nullptr)));
        events.push_back(std::move(event));
    }
    if (events.empty()) return result;

    Json state = m_State.Load();
    if (!ValidAnonId(TextOf(state, "anon_id"))) {
        state = Json{{"anon_id", "XZ" + DeliveryState::NewUuid()}};
        m_State.Save(state);
    }
    const runtime::DeviceInfo& device = m_Endpoint.device;
    const runtime::AdvertisingId advertising = m_Endpoint.advertising ? m_Endpoint.advertising() : runtime::AdvertisingId{};
    const bool tracked = !advertising.limited && !advertising.id.empty();
    // The layout the service's Android SDK sends: version tag, package, version code and name, OS
    // version, model, locale, zone, carrier, screen width, height and density, CPU cores, storage
    // size and free space in GB, zone name. What the game does not know stays empty or 0.
    Json extinfo = Json::array({"a2", device.package, "", device.build, device.osVersion, device.model, "en_US",
                                ZoneAbbreviation(), "", 0, 0, "0.00", 0, 0, 0, ""});
    std::vector<std::pair<std::string, std::string>> form{{"event", "CUSTOM_APP_EVENTS"},
                                                          {"advertiser_tracking_enabled", tracked ? "1" : "0"},
                                                          {"application_tracking_enabled", "1"}};
    if (tracked) form.emplace_back("advertiser_id", advertising.id);
    form.emplace_back("anon_id", state["anon_id"].get<std::string>());
    form.emplace_back("extinfo", extinfo.dump());
    form.emplace_back("custom_events", events.dump());
    form.emplace_back("access_token", m_Endpoint.appId + "|" + m_Endpoint.clientToken);

    HttpRequest request;
    request.url = m_Endpoint.url + "/" + m_Endpoint.appId + "/activities";
    request.body = FormBody(form);
    request.timeout = m_Endpoint.timeout;
    request.headers = {"Content-Type: application/x-www-form-urlencoded"};
    HttpResponse response = http.Post(request);
    const std::vector<std::string> secrets{m_Endpoint.appId, m_Endpoint.clientToken};
    response.error = Redact(response.error, secrets);
    response.body = Redact(response.body, secrets);
    DeliveryResult answer = JudgeAnswer(response, "the app events call");
    // The Graph API answers most faults with 400 and says in the body which kind it is.
    Json reply = ParseBounded<Json>(response.body, HttpSession::kMaxAnswerBytes);
    if (answer.verdict != Verdict::Accepted && response.status < 500 && reply.is_object() && reply.contains("error") &&
        reply["error"].is_object()) {
        const Json& error = reply["error"];
        const int code = CounterOf(error, "code", kMaxCode);
        if (IsTransient(code)) {
            answer.verdict = Verdict::Retry;
        } else if (IsCredentials(code)) {
            answer.verdict = Verdict::Halt;
        } else {
            answer.verdict = Verdict::Rejected;
            std::string message = TextOf(error, "message").substr(0, 200);
            // The service's messages usually start with their code already ("(#100) ...").
            if (message.rfind("(#", 0) != 0) message = "(#" + std::to_string(code) + ") " + message;
            answer.reason = "the service refused the calls: " + message;
        }
    }
    answer.skipped = std::move(result.skipped);
    return answer;
}

}  // namespace apps::clients
