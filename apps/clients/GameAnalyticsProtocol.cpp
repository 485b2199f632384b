/*
 * Turns a batch of queued calls into GameAnalytics events and posts them as gzipped, signed JSON.
 * Deliver makes the init call until it has once been accepted, then takes the calls in order
 * through EventOf, which checks them and advances the session and attempt counters. SendEvents
 * posts the resulting array, halving it when the collector finds it too large, and Deliver maps
 * the outcome back to call ids. The state file ties saved counters to call ids, so the first id of
 * a batch decides which counters it starts from. This relies on ids that rise along the queue.
 */
#include "apps/clients/GameAnalyticsProtocol.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <map>

#include "apps/clients/BoundedJson.h"
#include "apps/clients/Gzip.h"
#include "apps/clients/HttpVerdict.h"
#include "apps/clients/Signing.h"

namespace apps::clients {

namespace {
using Json = nlohmann::json;

double WallClockSeconds() {
    using namespace std::chrono;
    return duration_cast<duration<double>>(system_clock::now().time_since_epoch()).count();
}

// One part of an event id as the collector takes it: 1 to 64 letters, digits, spaces and -_.()!?
bool ValidPart(const std::string& part) {
    if (part.empty() || part.size() > 64) return false;
    for (unsigned char c : part)
        if (!std::isalnum(c) && c != ' ' && c != '-' && c != '_' && c != '.' && c != '(' && c != ')' &&
            c != '!' && c != '?')
            return false;
    return true;
}

// The id is cut at its colons and each piece must pass ValidPart, so "a::b" and "a:" fail on an
// empty piece, and so does an empty id. "Boss:Win:3" has 3 parts and passes for a maxParts of 5,
// but not for 1.
bool ValidEventId(const std::string& id, size_t maxParts) {
    size_t parts = 0;
    size_t start = 0;
    while (true) {
        size_t colon = id.find(':', start);
        if (!ValidPart(id.substr(start, colon == std::string::npos ? std::string::npos : colon - start)))
            return false;
        ++parts;
        if (colon == std::string::npos) break;
        start = colon + 1;
    }
    return parts <= maxParts;
}

std::string Text(const Json& payload, const char* key) {
    auto found = payload.find(key);
    return found != payload.end() && found->is_string() ? found->get<std::string>() : std::string();
}

const std::map<std::string, std::string>& Severities() {
    static const std::map<std::string, std::string> s_Names{{"Debug", "debug"},
                                                            {"Info", "info"},
                                                            {"Warning", "warning"},
                                                            {"Error", "error"},
                                                            {"Critical", "critical"}};
    return s_Names;
}

// The ad actions the collector lists; the SDK's Request and Loaded are not among them.
const std::map<std::string, std::string>& AdActions() {
    static const std::map<std::string, std::string> s_Names{{"Clicked", "clicked"},
                                                            {"Show", "show"},
                                                            {"FailedShow", "failed_show"},
                                                            {"RewardReceived", "reward_received"}};
    return s_Names;
}

const std::map<std::string, std::string>& AdTypes() {
    static const std::map<std::string, std::string> s_Names{
        {"Video", "video"},          {"RewardedVideo", "rewarded_video"},
        {"Playable", "playable"},    {"Interstitial", "interstitial"},
        {"OfferWall", "offer_wall"}, {"Banner", "banner"}};
    return s_Names;
}

// A text cut to the longest the collector takes.
std::string Cut(std::string text, size_t longest) {
    if (text.size() > longest) text.resize(longest);
    return text;
}
// The largest session number or attempt count kept; a state file's larger one starts again at 0.
constexpr int kMaxCount = 1000000000;

// Seconds since 1970 taken as a time of this era: 2001 to 2286.
constexpr double kEarliestTime = 1e9;
constexpr double kLatestTime = 1e10;

Json CountersToJson(const GameAnalyticsProtocol::Counters& counters) {
    return Json{{"session_num", counters.sessionNum},
                {"last_session", counters.lastSession},
                {"attempts", counters.attempts}};
}

// Anything but an object, such as the null Deliver passes when a record is absent, gives fresh
// counters. Attempts are copied one by one and those that read as 0 are dropped, because only
// failed tries are worth an entry.
GameAnalyticsProtocol::Counters CountersFromJson(const Json& json) {
    GameAnalyticsProtocol::Counters counters;
    if (!json.is_object()) return counters;
    counters.sessionNum = CounterOf(json, "session_num", kMaxCount);
    // Session numbers start at 1: a state without one has no session to go on with either.
    counters.lastSession = counters.sessionNum > 0 ? TextOf(json, "last_session") : std::string();
    if (json.contains("attempts") && json["attempts"].is_object())
        for (const auto& item : json["attempts"].items())
            if (int count = CounterOf(json["attempts"], item.key().c_str(), kMaxCount); count > 0)
                counters.attempts[item.key()] = count;
    return counters;
}
}  // namespace

GameAnalyticsProtocol::GameAnalyticsProtocol(GameAnalyticsEndpoint endpoint)
    : m_Endpoint(std::move(endpoint)), m_State(m_Endpoint.statePath) {}

// Derived from the session text alone, so the events of one session share a UUID, also when they
// are sent again. Characters that are not hex digits are dropped, letters are lowered, and the
// rest is padded with zeros or cut to 32 digits.
std::string GameAnalyticsProtocol::SessionUuid(const std::string& session) {
    std::string hex;
    for (char c : session)
        if (std::isxdigit(static_cast<unsigned char>(c)))
            hex += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    hex.resize(32, '0');
    // The version and variant digits of a random UUID; the other 122 bits are the session's own.
    hex[12] = '4';
    // Masking with 3 keeps the two low bits and the table sets the two high ones to binary 10:
    // digit 7 gives 3 and becomes b, digit 4 gives 0 and becomes 8. The resize above makes sure
    // there is a digit to read.
    hex[16] = "89ab"[std::stoi(hex.substr(16, 1), nullptr, 16) & 3];
    return hex.substr(0, 8) + "-" + hex.substr(8, 4) + "-" + hex.substr(12, 4) + "-" + hex.substr(16, 4) +
           "-" + hex.substr(20);
}

// Builds the part of an event that depends on the call; Deliver adds the shared fields. Without an
// event, Deliver lists the call as skipped with why as its reason, which stays empty for a call
// name not handled here. Attempt counts change only after a progression event has passed its
// checks.
std::optional<Json> GameAnalyticsProtocol::EventOf(const QueuedEvent& call, Counters& counters,
                                                   std::string& why) {
    why.clear();
    // The session step comes before the payload is read, so a call that is then skipped still
    // opens its session, and the next call of that session does not count it again. After
    // kMaxCount the number goes back to 1.
    if (call.session != counters.lastSession) {
        counters.sessionNum = counters.sessionNum < kMaxCount ? counters.sessionNum + 1 : 1;
        counters.lastSession = call.session;
    }
    Json payload = ParseBounded<Json>(call.payload, kMaxPayloadBytes);
    if (payload.is_discarded() || !payload.is_object()) {
        why = "a " + call.call + " whose stored arguments do not read";
        return std::nullopt;
    }
    if (call.call == "initialize" || call.call == "session_start") return Json{{"category", "user"}};
    if (call.call == "session_end") {
        const Json& length = payload.contains("length") ? payload["length"] : Json();
        // A session longer than a year is a damaged record, not a session.
        return Json{{"category", "session_end"},
                    {"length", WholeSeconds(length.is_number() ? length.get<double>() : 0.0, 0.0, 3.2e7, 0)}};
    }
    if (call.call == "progression_event") {
        std::string status = Text(payload, "status");
        std::string progression = Text(payload, "progression01");
        if (status != "Start" && status != "Complete" && status != "Fail") {
            why = "a progression event needs the status Start, Complete or Fail";
            return std::nullopt;
        }
        if (!ValidEventId(progression, 1)) {
            why = "progression '" + progression + "' is not a valid progression name";
            return std::nullopt;
        }
        Json event{{"category", "progression"}, {"event_id", status + ":" + progression}};
        // The stored count is the number of failed tries so far. Two Fails go out as 1 and 2 and
        // leave 2 stored; a Complete then goes out as 3 and erases the entry, so the next Fail is
        // 1 again. Taking the minimum with kMaxCount - 1 before adding 1 keeps the result within
        // kMaxCount.
        if (status != "Start") {
            int tries =
                std::min(CounterOf(counters.attempts, progression.c_str(), kMaxCount), kMaxCount - 1) + 1;
            event["attempt_num"] = tries;
            if (status == "Complete")
                counters.attempts.erase(progression);
            else
                counters.attempts[progression] = tries;
        }
        return event;
    }
    if (call.call == "design_event") {
        std::string id = Text(payload, "event_id");
        if (!ValidEventId(id, 5)) {
            why = "design event id '" + id +
                  "' is not 1 to 5 parts of 1 to 64 letters, digits, spaces or -_.()!?";
            return std::nullopt;
        }
        Json event{{"category", "design"}, {"event_id", id}};
        if (payload.contains("value") && payload["value"].is_number()) event["value"] = payload["value"];
        if (payload.contains("fields") && payload["fields"].is_object()) {
            Json fields = Json::object();
            for (const auto& [key, value] : payload["fields"].items())
                if (value.is_string() || value.is_number()) fields[key] = value;
            if (!fields.empty()) event["custom_fields"] = fields;
        }
        return event;
    }
    if (call.call == "error_event") {
        auto severity = Severities().find(Text(payload, "severity"));
        if (severity == Severities().end()) {
            why = "an error event needs a severity from Debug to Critical";
            return std::nullopt;
        }
        std::string message = Text(payload, "message");
        if (message.size() > 8192) message.resize(8192);
        return Json{{"category", "error"}, {"severity", severity->second}, {"message", message}};
    }
    if (call.call == "ad_event") {
        auto action = AdActions().find(Text(payload, "action"));
        auto type = AdTypes().find(Text(payload, "ad_type"));
        std::string placement = Text(payload, "placement");
        if (action == AdActions().end()) {
            why = "ad action '" + Text(payload, "action") +
                  "' is not one the service lists (clicked, show, failed_show, reward_received)";
            return std::nullopt;
        }
        if (type == AdTypes().end()) {
            why = "an ad event needs a known ad type";
            return std::nullopt;
        }
        if (placement.empty() || placement.size() > 64) {
            why = "an ad event needs a placement of 1 to 64 characters";
            return std::nullopt;
        }
        return Json{{"category", "ads"},
                    {"ad_action", action->second},
                    {"ad_type", type->second},
                    {"ad_sdk_name", Text(payload, "sdk_name")},
                    {"ad_placement", placement}};
    }
    return std::nullopt;
}

// The body is compressed before the headers are built because the signature covers the exact bytes
// sent, not the plain JSON. Both keys are taken out of the error and the body here, before
// JudgeAnswer and RefusedEvents turn them into reasons.
HttpResponse GameAnalyticsProtocol::Post(HttpSession& http, const std::string& route,
                                         const std::string& json) {
    HttpRequest request;
    request.url = m_Endpoint.url + "/v2/" + m_Endpoint.gameKey + "/" + route;
    request.body = Gzip(json);
    request.timeout = m_Endpoint.timeout;
    request.headers = {"Content-Type: application/json", "Content-Encoding: gzip",
                       "Authorization: " + HmacSha256Base64(m_Endpoint.secretKey, request.body)};
    HttpResponse response = http.Post(request);
    response.error = Redact(response.error, {m_Endpoint.gameKey, m_Endpoint.secretKey});
    response.body = Redact(response.body, {m_Endpoint.gameKey, m_Endpoint.secretKey});
    return response;
}

// Asks whether events are wanted and measures the clock offset. m_Initialized is set only at the
// end, so after a failed, unreadable or declining answer a later Deliver makes the call again. An
// answer without the enabled flag counts as enabled.
DeliveryResult GameAnalyticsProtocol::Init(HttpSession& http) {
    const runtime::DeviceInfo& device = m_Endpoint.device;
    Json body{{"platform", device.osName},
              {"os_version", device.osName + " " + device.osVersion},
              {"sdk_version", "rest api v2"}};
    const double sent = WallClockSeconds();
    HttpResponse response = Post(http, "init", body.dump());
    DeliveryResult result = JudgeAnswer(response, "the init call");
    // A malformed init would fail the same way every time; the batch waits for the next start.
    if (result.verdict == Verdict::Rejected) result.verdict = Verdict::Halt;
    if (result.verdict != Verdict::Accepted) return result;
    Json answer = ParseBounded<Json>(response.body, HttpSession::kMaxAnswerBytes);
    if (answer.is_discarded() || !answer.is_object()) {
        return DeliveryResult{Verdict::Retry, "the init call answered without a JSON object", 0.0, {}, {}, 0};
    }
    if (answer.contains("enabled") && answer["enabled"].is_boolean() && !answer["enabled"].get<bool>())
        return DeliveryResult{
            Verdict::Halt, "the service has turned event collection off for this game", 0.0, {}, {}, 0};
    if (answer.contains("server_ts") && answer["server_ts"].is_number()) {
        // The answer's time stands for the middle of the exchange. A time outside this era is a
        // broken answer, not a clock to follow.
        const double local = (sent + WallClockSeconds()) / 2.0;
        // With the request sent at t, the answer back at t + 4 and a server time of t + 12, the
        // local midpoint is t + 2 and the offset is 10 seconds. Deliver adds it to the time of
        // each event.
        const double server = answer["server_ts"].get<double>();
        m_Offset = server >= kEarliestTime && server <= kLatestTime ? server - local : 0.0;
        if (std::fabs(m_Offset) < 2.0) m_Offset = 0.0;
    }
    m_Initialized = true;
    return result;
}

// Returns positions in sent with their reasons. The list of refusals may be the whole answer or
// sit under its errors key; an answer of another shape gives an empty list, which SendEvents takes
// as a refusal of the whole request.
std::vector<std::pair<size_t, std::string>> GameAnalyticsProtocol::RefusedEvents(const std::string& body,
                                                                                 const Json& sent) {
    std::vector<std::pair<size_t, std::string>> refused;
    Json reply = ParseBounded<Json>(body, HttpSession::kMaxAnswerBytes);
    if (reply.is_object() && reply.contains("errors")) reply = reply["errors"];
    if (!reply.is_array() || !sent.is_array()) return refused;
    std::vector<bool> taken(sent.size(), false);
    for (const Json& entry : reply) {
        if (!entry.is_object() || !entry.contains("event")) continue;
        // The collector names a refused event by echoing it; equal events are matched in turn.
        size_t at = 0;
        while (at < sent.size() && (taken[at] || sent[at] != entry["event"])) ++at;
        // No unclaimed event equals the echo, so the entry is passed over. Marking positions as
        // taken lets two refusals of identical events name positions 0 and 1 instead of 0 twice.
        if (at == sent.size()) continue;
        taken[at] = true;
        std::string why;
        if (entry.contains("errors") && entry["errors"].is_array())
            for (const Json& error : entry["errors"]) {
                if (!error.is_object()) continue;
                std::string type = TextOf(error, "error_type");
                if (type.empty()) type = "invalid";
                std::string path = TextOf(error, "path");
                why += (why.empty() ? "" : ", ") + type + (path.empty() ? "" : " at " + path);
            }
        refused.emplace_back(at, "the service refused it: " + (why.empty() ? std::string("no reason given") : why));
    }
    return refused;
}

// What became of the events [begin, end) of a batch: all settled (taken or refused one by one),
// or a failure from the event unsettled on.
struct GameAnalyticsProtocol::Part {
    DeliveryResult failure;
    // The first event not settled (end when all are).
    size_t unsettled = 0;
    // Positions in the full events array, not in the request's slice and not call ids; Deliver
    // translates them through ids.
    std::vector<std::pair<size_t, std::string>> refused;
};

// The range must not be empty, since an empty one answered with 413 would be halved without end;
// Deliver returns before this call when it has no events. Refused events count as settled, so
// unsettled stays below the end only when a request failed.
GameAnalyticsProtocol::Part GameAnalyticsProtocol::SendEvents(HttpSession& http, const Json& events, size_t begin,
                                                              size_t end) {
    Part part;
    Json slice = Json::array();
    for (size_t i = begin; i < end; ++i) slice.push_back(events[i]);
    HttpResponse response = Post(http, "events", slice.dump());
    if (response.status == 413) {
        // Too large for the collector: each half goes on its own, down to single events.
        if (end - begin == 1) {
            part.unsettled = end;
            part.refused.emplace_back(begin, "the service refused it as too large (HTTP 413)");
            return part;
        }
        // For events 0 to 4 the middle is 2, giving [0, 2) and [2, 5); a range of two or more
        // leaves neither half empty.
        const size_t middle = begin + (end - begin) / 2;
        Part first = SendEvents(http, events, begin, middle);
        // A failure in the first half stops the sending, which keeps the settled events an
        // unbroken run from the front. Deliver depends on that, as it stores a single resume
        // point.
        if (first.unsettled < middle) return first;
        Part second = SendEvents(http, events, middle, end);
        second.refused.insert(second.refused.begin(), first.refused.begin(), first.refused.end());
        return second;
    }
    DeliveryResult answer = JudgeAnswer(response, "the events call");
    part.unsettled = end;
    if (answer.verdict == Verdict::Accepted) return part;
    if (answer.verdict == Verdict::Rejected) {
        // The collector keeps the events that pass its checks and names the others; an answer
        // that names none refuses every event of the request.
        auto refused = response.status == 400 ? RefusedEvents(response.body, slice)
                                               : std::vector<std::pair<size_t, std::string>>{};
        if (refused.empty())
            for (size_t i = 0; i < slice.size(); ++i) refused.emplace_back(i, answer.reason);
        // Positions from the answer count from the start of the slice: position 1 in a slice that
        // begins at 2 is event 3.
        for (auto& [index, why] : refused) part.refused.emplace_back(begin + index, std::move(why));
        return part;
    }
    part.failure = answer;
    part.unsettled = begin;
    return part;
}

// Returns an accepted result with the skipped and refused calls listed, or the failure with the
// same lists and, when a first part was settled, the id it reaches. A failed init returns before
// the state is loaded, so no numbering changes.
DeliveryResult GameAnalyticsProtocol::Deliver(const std::vector<QueuedEvent>& batch, HttpSession& http) {
    if (!m_Initialized) {
        DeliveryResult init = Init(http);
        if (init.verdict != Verdict::Accepted) return init;
    }
    // The counters as they stood before the batch: a batch sent again after a failure or a kill
    // starts with the calls of the last one, and numbers them the same way.
    Json state = m_State.Load();
    // A state without a user id is replaced as a whole, saved counters included. The new id is
    // stored with the save below, which an empty batch does not reach.
    if (!state.contains("user_id") || !state["user_id"].is_string())
        state = Json{{"user_id", DeliveryState::NewUuid()}};
    // The last call id of the batch saved last. After a batch of calls 1 to 5, a batch starting at
    // 6 goes on from the after counters, while one starting at 1 is a repeat and starts from the
    // before counters.
    const int64_t through = IntegerOf(state, "through");
    const int64_t front = batch.empty() ? 0 : batch.front().id;
    Json start = front > through ? state.value("after", Json()) : state.value("before", Json());
    // A batch of which a first part was taken goes on from where that part ended.
    if (state.contains("resume") && state["resume"].is_object() && IntegerOf(state["resume"], "from") == front &&
        front <= through)
        start = state["resume"].value("counters", Json());
    Counters counters = CountersFromJson(start);
    const Json before = CountersToJson(counters);

    const runtime::DeviceInfo& device = m_Endpoint.device;
    DeliveryResult result;
    result.verdict = Verdict::Accepted;
    Json events = Json::array();
    // For each event: its call's id and the counters before that call.
    std::vector<int64_t> ids;
    std::vector<Json> countersAt;
    for (const QueuedEvent& call : batch) {
        std::string why;
        // Copied before EventOf, which may raise the session number or an attempt count; a resumed
        // batch has to apply that step to this call again.
        Json counted = CountersToJson(counters);
        std::optional<Json> event = EventOf(call, counters, why);
        if (!event) {
            result.skipped.emplace_back(call.id, why);
            continue;
        }
        Json& e = *event;
        e["v"] = 2;
        e["user_id"] = state["user_id"];
        // A stored time outside this era (a damaged record) goes out as the time of sending.
        e["client_ts"] = WholeSeconds(call.time + m_Offset, 0.0, kLatestTime,
                                      static_cast<int64_t>(WallClockSeconds() + m_Offset));
        e["sdk_version"] = "rest api v2";
        e["os_version"] = device.osName + " " + device.osVersion;
        e["manufacturer"] = Cut(device.manufacturer, 64);
        e["device"] = Cut(device.model, 64);
        e["platform"] = device.osName;
        if (!device.build.empty()) e["build"] = Cut(device.build, 32);
        e["session_id"] = SessionUuid(call.session);
        e["session_num"] = counters.sessionNum;
        events.push_back(std::move(e));
        ids.push_back(call.id);
        countersAt.push_back(std::move(counted));
    }
    if (!batch.empty()) {
        // Saved before the post, so a stop during it still leaves both sets of counters for the
        // next batch to choose from. The old resume point goes, since this batch has either
        // started from it or moved past it.
        state["through"] = batch.back().id;
        state["before"] = before;
        state["after"] = CountersToJson(counters);
        state.erase("resume");
        m_State.Save(state);
    }
    if (events.empty()) return result;
    Part part = SendEvents(http, events, 0, events.size());
    for (const auto& [index, why] : part.refused) result.refused.emplace_back(ids[index], why);
    if (part.unsettled == events.size()) return result;
    DeliveryResult failure = part.failure;
    failure.skipped = std::move(result.skipped);
    failure.refused = std::move(result.refused);
    if (part.unsettled > 0) {
        // The calls before the first unsettled event are done with; the rest goes again later,
        // numbered from the counters it had in this batch.
        failure.settledThrough = ids[part.unsettled] - 1;
        // With event ids 3 and 5, call 4 skipped and 5 unsettled, settledThrough is 4 and from is
        // 5. The saved through still holds the batch's last id, so a next batch starting at 5
        // passes the front <= through test and takes these counters.
        state["resume"] = Json{{"from", ids[part.unsettled]}, {"counters", countersAt[part.unsettled]}};
        m_State.Save(state);
    }
    return failure;
}

}  // namespace apps::clients
