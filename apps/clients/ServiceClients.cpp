#include "apps/clients/ServiceClients.h"

#include "apps/clients/AppMetricaClient.h"
#include "apps/clients/FacebookClient.h"
#include "apps/clients/GameAnalyticsClient.h"
#include "apps/clients/NullEventQueue.h"
#include "apps/clients/SqliteEventQueue.h"
#include "apps/clients/TenjinClient.h"
#include "runtime/app/Application.h"

namespace apps::clients {

namespace {
struct ClientsState {
    bool storeEnabled = true;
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

std::shared_ptr<IEventQueue> MakeQueue(const std::string& service, const StoreLimits& limits) {
    ClientsState& state = State();
    if (!state.storeEnabled) return std::make_shared<NullEventQueue>();
    if (state.factory) return state.factory(service, limits);
    return std::make_shared<SqliteEventQueue>(ServiceClients::StorePath(service), limits);
}

template <class T>
T& Get(std::unique_ptr<T>& slot, const char* service) {
    if (!slot) slot = std::make_unique<T>(MakeQueue(service, T::Limits()));
    return *slot;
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

void ServiceClients::Reset() {
    ClientsState& state = State();
    state.gameAnalytics.reset();
    state.appMetrica.reset();
    state.tenjin.reset();
    state.facebook.reset();
}

}  // namespace apps::clients
