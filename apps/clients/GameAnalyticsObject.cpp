#include "apps/clients/GameAnalyticsObject.h"

#include "apps/clients/GameAnalyticsClient.h"
#include "apps/clients/ServiceClients.h"

namespace apps::clients {

void GameAnalyticsObject::OnApplicationPause(bool paused) {
    ServiceClients::GameAnalytics().OnApplicationPause(paused);
}

void GameAnalyticsObject::OnDestroy() {
    ServiceClients::GameAnalytics().OnApplicationQuit();
}

}  // namespace apps::clients
