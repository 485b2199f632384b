/*
 * Makes the four service clients on first use, gives each a queue and, where the delivery settings
 * allow it, a transport, then drives their sending. Everything works on one process-wide state
 * that nothing here locks. The store switch, the queue factory and the delivery settings are read
 * while a client is made, so they must be set before its first use; a later change does not reach
 * its queue. Tenjin differs in that its transport is made separately, once its key is known.
 * Update then runs during play, and FinishDelivery followed by StopDelivery ends a run.
 */
#include "apps/clients/ServiceClients.h"

#include <chrono>
#include <thread>

#include "apps/clients/AnalyticsDelivery.h"
#include "apps/clients/AppMetricaClient.h"
#include "apps/clients/FacebookClient.h"
#include "apps/clients/FacebookProtocol.h"
#include "apps/clients/GameAnalyticsClient.h"
#include "apps/clients/GameAnalyticsProtocol.h"
#include "apps/clients/HttpTransport.h"
#include "apps/clients/NullEventQueue.h"
#include "apps/clients/SqliteEventQueue.h"
#include "apps/clients/TenjinClient.h"
#include "apps/clients/TenjinProtocol.h"
#include <chrono>
#include <thread>

#include "runtime/app/Application.h"
#include "runtime/log/Log.h"

namespace apps::clients {

namespace {
// Members are destroyed in reverse order, so the clients go first, while the settings and the
// factory above them still exist.
struct ClientsState {
    bool storeEnabled = true;
    AnalyticsDelivery delivery;
    ServiceClients::QueueFactory factory;
    std::unique_ptr<GameAnalyticsClient> gameAnalytics;
    std::unique_ptr<AppMetricaClient> appMetrica;
    std::unique_ptr<TenjinClient> tenjin;
    std::unique_ptr<FacebookClient> facebook;
};

ClientsState& State() {
    static ClientsState s_State;
    return s_State;
}

// The store switch wins over the factory: with the store off, a factory that was set is not
// called.
std::shared_ptr<IEventQueue> MakeQueue(const std::string& service, const StoreLimits& limits) {
    ClientsState& state = State();
    if (!state.storeEnabled) return std::make_shared<NullEventQueue>();
    if (state.factory) return state.factory(service, limits);
    return std::make_shared<SqliteEventQueue>(ServiceClients::StorePath(service), limits);
}

// The transport of a service under the delivery settings; none when it keeps queueing.
std::shared_ptr<ITransport> MakeTransport(const std::string& service) {
    const AnalyticsDelivery& delivery = State().delivery;
    if (!delivery.enabled) return nullptr;
    const double timeout = delivery.Timeout();
    // The name must match the one the accessor passes to Get, letter for letter; any other name
    // ends at the null return below.
    if (service == "GameAnalytics") {
        if (AnalyticsDelivery::IsPlaceholder(delivery.gameAnalyticsGameKey) ||
            AnalyticsDelivery::IsPlaceholder(delivery.gameAnalyticsSecretKey) ||
            !AnalyticsDelivery::IsSafeUrl(delivery.gameAnalyticsUrl))
            return nullptr;
        // The values are matched by position, and the address and both keys are neighbouring
        // strings, so swapping two of them would still compile.
        GameAnalyticsEndpoint endpoint{delivery.gameAnalyticsUrl, delivery.gameAnalyticsGameKey,
                                       delivery.gameAnalyticsSecretKey, timeout,
                                       ServiceClients::DeliveryStatePath(service), runtime::DeviceInfo::Current()};
        return std::make_shared<HttpTransport>(std::make_shared<GameAnalyticsProtocol>(std::move(endpoint)));
    }
    if (service == "Facebook") {
        if (AnalyticsDelivery::IsPlaceholder(delivery.facebookAppId) ||
            AnalyticsDelivery::IsPlaceholder(delivery.facebookClientToken) ||
            !AnalyticsDelivery::IsSafeUrl(delivery.facebookUrl))
            return nullptr;
        FacebookEndpoint endpoint{delivery.facebookUrl, delivery.facebookAppId, delivery.facebookClientToken, timeout,
                                  ServiceClients::DeliveryStatePath(service), runtime::DeviceInfo::Current()};
        return std::make_shared<HttpTransport>(std::make_shared<FacebookProtocol>(std::move(endpoint)));
    }
    // AppMetrica and Tenjin end here when they are made; Tenjin's transport comes from
    // TenjinTransport.
    return nullptr;
}

// The slot is filled on the first call and later calls return the same object, so the reference
// holds until Reset empties the slot.
template <class T>
T& Get(std::unique_ptr<T>& slot, const char* service) {
    if (!slot) {
        slot = std::make_unique<T>(MakeQueue(service, T::Limits()));
        // Without a transport the client is left on its offline default, so its calls gather in
        // the queue.
        if (auto transport = MakeTransport(service)) slot->SetTransport(std::move(transport));
    }
    return *slot;
}

// Visits only the clients already made, in a fixed order, and makes none; a service that was not
// used costs no queue or file.
template <class F>
void ForEachClient(F&& f) {
    ClientsState& state = State();
    if (state.gameAnalytics) f(static_cast<ServiceClient&>(*state.gameAnalytics));
    if (state.appMetrica) f(static_cast<ServiceClient&>(*state.appMetrica));
    if (state.tenjin) f(static_cast<ServiceClient&>(*state.tenjin));
    if (state.facebook) f(static_cast<ServiceClient&>(*state.facebook));
}
}  // namespace

GameAnalyticsClient& ServiceClients::GameAnalytics() {
    return Get(State().gameAnalytics, "GameAnalytics");
}
AppMetricaClient& ServiceClients::AppMetrica() {
    return Get(State().appMetrica, "AppMetrica");
}
TenjinClient& ServiceClients::Tenjin() {
    return Get(State().tenjin, "Tenjin");
}
FacebookClient& ServiceClients::Facebook() {
    return Get(State().facebook, "Facebook");
}

GameAnalyticsClient* ServiceClients::FindGameAnalytics() {
    return State().gameAnalytics.get();
}

std::shared_ptr<ITransport> ServiceClients::TenjinTransport(const std::string& apiKey) {
    const AnalyticsDelivery& delivery = State().delivery;
    if (!delivery.enabled || AnalyticsDelivery::IsPlaceholder(apiKey) || !AnalyticsDelivery::IsSafeUrl(delivery.tenjinUrl))
        return nullptr;
    const double timeout = delivery.Timeout();
    TenjinEndpoint endpoint{delivery.tenjinUrl, apiKey, timeout, DeliveryStatePath("Tenjin"),
                            runtime::DeviceInfo::Current()};
    return std::make_shared<HttpTransport>(std::make_shared<TenjinProtocol>(std::move(endpoint)));
}

void ServiceClients::SetStoreEnabled(bool enabled) {
    State().storeEnabled = enabled;
}
bool ServiceClients::StoreEnabled() {
    return State().storeEnabled;
}
void ServiceClients::SetQueueFactory(QueueFactory factory) {
    State().factory = std::move(factory);
}

std::string ServiceClients::StoreFolder() {
    return runtime::Application::PersistentDataPath() + "/analytics";
}

std::string ServiceClients::StorePath(const std::string& service) {
    return StoreFolder() + "/" + service + ".sqlite";
}

void ServiceClients::SetDelivery(const AnalyticsDelivery& delivery) {
    // The settings are stored as given, even when a check below warns. The checks only log;
    // MakeTransport and TenjinTransport test the same conditions again and decide.
    State().delivery = delivery;
    if (!delivery.enabled) return;
    // Which services stay queued, and why, without a word of the keys themselves.
    auto check = [](const char* service, const std::string& url, std::initializer_list<const std::string*> keys) {
        // The first placeholder key ends the check, so a service gets one warning at most and its
        // address is looked at only when its keys pass.
        for (const std::string* key : keys)
            if (AnalyticsDelivery::IsPlaceholder(*key)) {
                runtime::Log::Warning(std::string("analytics delivery: ") + service +
                                      " keeps queueing, its keys in the settings are placeholders");
                return;
            }
        if (!AnalyticsDelivery::IsSafeUrl(url))
            runtime::Log::Warning(std::string("analytics delivery: ") + service +
                                  " keeps queueing, its address must be https (or http to this device)");
    };
    // A difference means that Timeout() put another value in place of the configured one.
    if (delivery.Timeout() != delivery.timeoutSeconds)
        runtime::Log::Warning(
            "analytics delivery: timeoutSeconds in the settings is not from 0.1 to 600 seconds; "
            "requests take at most 10 seconds");
    check("GameAnalytics", delivery.gameAnalyticsUrl, {&delivery.gameAnalyticsGameKey, &delivery.gameAnalyticsSecretKey});
    check("Facebook", delivery.facebookUrl, {&delivery.facebookAppId, &delivery.facebookClientToken});
    // Tenjin's key is not part of these settings, so only its address can be checked here;
    // TenjinTransport checks the key.
    if (!AnalyticsDelivery::IsSafeUrl(delivery.tenjinUrl))
        runtime::Log::Warning("analytics delivery: Tenjin keeps queueing, its address must be https (or http to this device)");
}

bool ServiceClients::DeliveryEnabled() {
    return State().delivery.enabled;
}

void ServiceClients::Update() {
    ForEachClient([](ServiceClient& client) {
        if (client.Delivers()) client.Update();
    });
}

void ServiceClients::FinishDelivery(double seconds) {
    // The steady clock keeps the deadline in place when the system time is changed.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    ForEachClient([](ServiceClient& client) {
        if (client.Delivers()) client.Flush();
    });
    // Each round updates every delivering client, then waits on the first one with a batch out. A
    // client that only waits for a retry is not sending and does not hold the loop. The deadline
    // is tested after the updates, so even zero seconds gives one round.
    while (true) {
        ServiceClient* waiting = nullptr;
        ForEachClient([&](ServiceClient& client) {
            if (!client.Delivers()) return;
            client.Update();
            if (client.Sending() && waiting == nullptr) waiting = &client;
        });
        const double left = std::chrono::duration<double>(deadline - std::chrono::steady_clock::now()).count();
        if (waiting == nullptr || left <= 0.0) break;
        // Waits are cut into short slices so that the other clients' answers are handled in
        // between: with 2 seconds left it asks for 0.05, with 0.02 left for 0.02.
        waiting->Transport()->Wait(std::min(left, 0.05));
    }
    if (seconds <= 0.0) return;
    size_t left = 0;
    ForEachClient([&](ServiceClient& client) {
        // A batch still unanswered is counted too, because calls leave the queue only once they
        // are answered.
        if (client.Delivers()) left += client.Queue().Count();
    });
    if (left > 0) runtime::Log::Info("analytics delivery: " + std::to_string(left) + " calls stay queued for the next start");
}

void ServiceClients::StopDelivery() {
    ForEachClient([](ServiceClient& client) {
        // Replacing the transport drops the client's share of the old one, which is destroyed here
        // if nothing else holds it.
        if (client.Delivers()) client.SetTransport(std::make_shared<OfflineTransport>());
    });
}

std::string ServiceClients::DeliveryStatePath(const std::string& service) {
    return StoreFolder() + "/" + service + ".delivery.json";
}

// References and pointers handed out earlier dangle after this; the next accessor call makes a new
// client under the settings then in force.
void ServiceClients::Reset() {
    ClientsState& state = State();
    state.gameAnalytics.reset();
    state.appMetrica.reset();
    state.tenjin.reset();
    state.facebook.reset();
}

}  // namespace apps::clients
