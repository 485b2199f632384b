/*
 * Turns app opens, purchases and the store choice into small JSON payloads and passes each, under
 * a call name, to the inherited Record. TenjinProtocol::Deliver matches those names and payload
 * keys, so both sides must change together. GetInstance stores the key and, while the client does
 * not deliver yet, sets its transport.
 */
#include "apps/clients/TenjinClient.h"

#include "apps/clients/ServiceClients.h"
#include "apps/events/EventJson.h"

namespace apps::clients {

namespace {
const char* Name(AppStoreType type) {
    switch (type) {
        case AppStoreType::googleplay:
            return "googleplay";
        case AppStoreType::amazon:
            return "amazon";
        default:
            return "unspecified";
    }
}
}  // namespace

TenjinClient::TenjinClient(std::shared_ptr<IEventQueue> queue)
    : ServiceClient("Tenjin", std::move(queue), Policy()) {}

DispatchPolicy TenjinClient::Policy() {
    return DispatchPolicy{100, 0.0, 0};
}

StoreLimits TenjinClient::Limits() {
    return StoreLimits{1000, 0};
}

TenjinClient& TenjinClient::GetInstance(const Text& apiKey) {
    TenjinClient& client = ServiceClients::Tenjin();
    // Replaces the key at every call, even with an empty one; a client that already delivers keeps
    // its transport.
    client.m_ApiKey = apiKey;
    // The first real key decides where the calls go; the calls queued before it go there too.
    if (!client.Delivers() && client.HasApiKey())
        if (auto transport = ServiceClients::TenjinTransport(*apiKey)) client.SetTransport(std::move(transport));
    return client;
}

void TenjinClient::SetAppStoreType(AppStoreType type) {
    OrderedJson payload{{"store", Name(type)}};
    Record("set_app_store_type", DumpJson(payload));
}

void TenjinClient::Connect() {
    // Only whether a key is set is recorded, which keeps the key itself out of the payload.
    OrderedJson payload{{"api_key_set", HasApiKey()}};
    Record("connect", DumpJson(payload));
}

void TenjinClient::Transaction(const Text& productId, const Text& currencyCode, int quantity,
                               double unitPrice, const Text& transactionId, const Text& receipt,
                               const Text& signature) {
    // Nothing is checked here: a purchase with the currency "EURO" is recorded all the same, and
    // Deliver skips it.
    OrderedJson payload{{"product_id", TextToJson(productId)},
                        {"currency_code", TextToJson(currencyCode)},
                        {"quantity", quantity},
                        {"unit_price", unitPrice},
                        {"transaction_id", TextToJson(transactionId)},
                        {"receipt", TextToJson(receipt)},
                        {"signature", TextToJson(signature)}};
    Record("transaction", DumpJson(payload));
}

}  // namespace apps::clients
