/*
 * Sends a batch of queued calls in order, one form post each, and sorts the outcomes. Calls that
 * cannot be sent are skipped with a reason or an empty one, rejected ones are listed as refused,
 * and the first call that is neither accepted nor rejected ends the batch. The installation id
 * comes from the state file, read at most once per batch.
 */
#include "apps/clients/TenjinProtocol.h"

#include <cmath>
#include <cstdio>
#include <nlohmann/json.hpp>

#include "apps/clients/BoundedJson.h"
#include "apps/clients/FormEncoding.h"
#include "apps/clients/HttpVerdict.h"
#include "apps/clients/Signing.h"

namespace apps::clients {

namespace {
using Json = nlohmann::json;
using Form = std::vector<std::pair<std::string, std::string>>;

// Gives "" for a missing key and for a value that is not a string, so callers test for emptiness
// only.
std::string Text(const Json& payload, const char* key) {
    auto found = payload.find(key);
    return found != payload.end() && found->is_string() ? found->get<std::string>() : std::string();
}

// The most of one product a purchase counts; a stored quantity beyond it (or not whole) is 1.
constexpr int kMaxQuantity = 1000000;

// A price as plain decimal text ("0.99").
std::string Price(double price) {
    // Rounds to two decimals: 4.989 becomes "4.99".
    char text[32];
    std::snprintf(text, sizeof(text), "%.2f", price);
    return text;
}
}  // namespace

TenjinProtocol::TenjinProtocol(TenjinEndpoint endpoint)
    : m_Endpoint(std::move(endpoint)), m_State(m_Endpoint.statePath) {}

DeliveryResult TenjinProtocol::Deliver(const std::vector<QueuedEvent>& batch, HttpSession& http) {
    DeliveryResult result;
    // Stays Accepted even if calls are skipped or refused, since those are settled too.
    result.verdict = Verdict::Accepted;
    const runtime::DeviceInfo& device = m_Endpoint.device;
    const bool phone = device.osName == "android" || device.osName == "ios";
    std::string installation;
    runtime::AdvertisingId advertising;
    // Set at the first call that will be sent, so a batch of skipped calls touches neither the
    // state file nor the advertising id.
    bool prepared = false;
    for (const QueuedEvent& call : batch) {
        Json payload = ParseBounded<Json>(call.payload, kMaxPayloadBytes);
        std::string route;
        Form form;
        if (call.call == "connect") {
            route = "/v0/event";
        } else if (call.call == "transaction" && payload.is_object()) {
            route = "/v0/purchase";
            std::string product = Text(payload, "product_id");
            std::string currency = Text(payload, "currency_code");
            // A missing price becomes null, which fails the number check below.
            const Json price = payload.value("unit_price", Json());
            if (product.empty() || currency.size() != 3 || !price.is_number()) {
                result.skipped.emplace_back(call.id, "a purchase needs a product id, a three-letter currency and a price");
                continue;
            }
            // The price is per unit, not the total: three items at 0.99 go out as quantity 3 and
            // price "0.99". A quantity below 1 is raised to 1.
            form = {{"product_id", product},
                    {"currency", currency},
                    {"quantity", std::to_string(std::max(1, CounterOf(payload, "quantity", kMaxQuantity, 1)))},
                    {"price", Price(price.get<double>())}};
            // The short purchase record writes "Null" where it has no receipt: that is no receipt.
            for (const char* field : {"receipt", "signature", "transaction_id"}) {
                std::string value = Text(payload, field);
                if (!value.empty() && value != "Null") form.emplace_back(field, value);
            }
        } else {
            // The store type and the like have no wire form of their own.
            result.skipped.emplace_back(call.id, "");
            continue;
        }
        if (!phone) {
            result.skipped.emplace_back(call.id, "the service attributes installs of Android and iOS apps only, not " +
                                                     device.osName);
            continue;
        }
        if (!prepared) {
            prepared = true;
            Json state = m_State.Load();
            if (!state.contains("installation_id") || !state["installation_id"].is_string()) {
                // Replaces the whole state, and is saved before the first post so that later
                // batches find the same id.
                state = Json{{"installation_id", DeliveryState::NewUuid()}};
                m_State.Save(state);
            }
            installation = state["installation_id"].get<std::string>();
            if (m_Endpoint.advertising) advertising = m_Endpoint.advertising();
        }
        // An empty id counts as limited, so "limit_ad_tracking" is "0" only when an advertising id
        // goes along.
        const bool tracked = !advertising.limited && !advertising.id.empty();
        Form common{{"bundle_id", device.package},
                    {"platform", device.osName},
                    {"os_version", device.osVersion},
                    {"device", device.model},
                    {"app_version", device.build},
                    {"analytics_installation_id", installation},
                    {"limit_ad_tracking", tracked ? "0" : "1"}};
        if (tracked) common.emplace_back("advertising_id", advertising.id);
        common.insert(common.end(), form.begin(), form.end());

        HttpRequest request;
        request.url = m_Endpoint.url + route;
        request.body = FormBody(common);
        request.timeout = m_Endpoint.timeout;
        // Basic authentication joins user and password with a colon; the password is empty, so the
        // key "abc" is encoded as "abc:".
        request.headers = {"Content-Type: application/x-www-form-urlencoded",
                           "Authorization: Basic " + Base64(m_Endpoint.apiKey + ":")};
        HttpResponse response = http.Post(request);
        // Runs before JudgeAnswer, so that a reason drawn from the response is built from redacted
        // text.
        response.error = Redact(response.error, {m_Endpoint.apiKey});
        response.body = Redact(response.body, {m_Endpoint.apiKey});
        DeliveryResult answer = JudgeAnswer(response, "the " + route + " call");
        if (answer.verdict == Verdict::Accepted) continue;
        if (answer.verdict == Verdict::Rejected) {
            // A rejected call does not hold up the ones behind it.
            result.refused.emplace_back(call.id, answer.reason);
            continue;
        }
        // Not taken for now: the calls before this one are done with, this one and the rest wait.
        answer.skipped = std::move(result.skipped);
        answer.refused = std::move(result.refused);
        // Relies on ids that rise through the batch. With calls 5, 6 and 7, where 5 was accepted
        // and 6 not taken, this gives 5; 7 is not tried. The lists moved above keep the outcomes
        // of earlier calls, which the fresh answer lacks.
        answer.settledThrough = call.id - 1;
        return answer;
    }
    return result;
}

}  // namespace apps::clients
