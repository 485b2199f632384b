/*
 * Polls the ad manager once in each update of the component.
 */
#include "apps/integration/AdEventPump.h"

#include "apps/ads/ADSManager.h"

namespace apps {

void AdEventPump::Update() {
    ADSManager::Poll();
}

}  // namespace apps
