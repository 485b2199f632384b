#pragma once

#include <cstdint>
#include <string>

#include "runtime/assets/Serializable.h"

namespace apps {

// The AppMetrica settings, kept inside the integration settings.
class AppMetricaInfo : public runtime::Serializable {
public:
    void VisitFields(runtime::FieldVisitor& visitor) override;

    // The app's API key (empty when not set).
    std::string ApiKey;
    bool ExceptionsReporting = true;
    uint32_t SessionTimeoutSec = 50;
    bool LocationTracking = false;
    bool Logs = true;
    bool HandleFirstActivationAsUpdate = false;
    bool StatisticsSending = true;
};

}  // namespace apps
