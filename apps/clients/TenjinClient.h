#pragma once

#include <memory>

#include "apps/clients/ServiceClient.h"
#include "apps/events/Text.h"

namespace apps::clients {

// The app stores Tenjin attributes installs to.
enum class AppStoreType { unspecified = 0, googleplay = 1, amazon = 2 };

// The Tenjin client: connections and purchases, queued until they can be sent.
class TenjinClient : public ServiceClient {
public:
    explicit TenjinClient(std::shared_ptr<IEventQueue> queue);

    // Every call goes out at once when a network is there.
    static DispatchPolicy Policy();
    // At most 1000 calls.
    static StoreLimits Limits();

    // The process's client, set to an API key (kept in memory only, never queued or logged); the
    // first real key starts delivery when the settings turn it on.
    static TenjinClient& GetInstance(const Text& apiKey);
    // True once an API key was given.
    bool HasApiKey() const { return m_ApiKey.has_value() && !m_ApiKey->empty(); }
    // The store installs are attributed to.
    void SetAppStoreType(AppStoreType type);
    // Connects (an app open).
    void Connect();
    // A purchase.
    void Transaction(const Text& productId, const Text& currencyCode, int quantity, double unitPrice,
                     const Text& transactionId, const Text& receipt, const Text& signature);

private:
    Text m_ApiKey;
};

}  // namespace apps::clients
