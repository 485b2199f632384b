#pragma once

#include "runtime/components/Component.h"

namespace apps {

// Sits on the "Integrations Helper" object and hands the application's pause and resume to the
// bootstrap.
class IntegrationHelper : public runtime::Component {
public:
    void OnApplicationPause(bool pause) override;
};

}  // namespace apps
