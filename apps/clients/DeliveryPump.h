#pragma once

#include "runtime/components/Component.h"

namespace apps::clients {

// Drives analytics delivery from the frame: each frame it runs the answers that arrived and the
// retries and batches that are due; going to the background offers the queues at once; at the
// end of the run the queues are offered once more, their answers awaited for a moment, and the
// delivery workers stopped.
class DeliveryPump : public runtime::Component {
public:
    // Seconds the end of a run waits for the services' answers.
    static constexpr double kFinishSeconds = 2.0;

    void Update() override;
    void OnApplicationPause(bool paused) override;
    void OnDestroy() override;
};

}  // namespace apps::clients
