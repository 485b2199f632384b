#include "apps/clients/GameAnalyticsObject.h"

#include "apps/clients/GameAnalyticsClient.h"
#include "apps/clients/ServiceClients.h"

namespace apps::clients {

void GameAnalyticsObject::OnApplicationPause(bool paused) {
    ServiceClients::GameAnalytics().OnApplicationPause(paused);
}

void GameAnalyticsObject::OnDestroy() {
    // A client already forgotten (a fresh application in tests) has no session left to end.
    if (GameAnalyticsClient* client = ServiceClients::FindGameAnalytics()) client->OnApplicationQuit();
}

}  // namespace apps::clients
