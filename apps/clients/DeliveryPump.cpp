#include "apps/clients/DeliveryPump.h"

#include "apps/clients/GameAnalyticsClient.h"
#include "apps/clients/ServiceClients.h"

namespace apps::clients {

void DeliveryPump::Update() {
    ServiceClients::Update();
}

void DeliveryPump::OnApplicationPause(bool paused) {
    // The system may stop a paused app at any moment: nothing waits here, the batches just go.
    if (paused) ServiceClients::FinishDelivery(0.0);
}

void DeliveryPump::OnDestroy() {
    ServiceClients::FinishDelivery(kFinishSeconds);
    // The workers end here, while the libraries they use are still up.
    ServiceClients::StopDelivery();
}

}  // namespace apps::clients
