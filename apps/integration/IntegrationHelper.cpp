/*
 * Passes the pause flag on unchanged and keeps no state itself.
 */
#include "apps/integration/IntegrationHelper.h"

#include "apps/integration/AppsIntegration.h"

namespace apps {

void IntegrationHelper::OnApplicationPause(bool pause) {
    AppsIntegration::ApplicationPause(pause);
}

}  // namespace apps
