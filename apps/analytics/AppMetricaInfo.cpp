/*
 * Offers the AppMetrica settings to a field visitor by name, after the base class's own fields.
 */
#include "apps/analytics/AppMetricaInfo.h"

#include <algorithm>

#include "runtime/assets/FieldVisitor.h"

namespace apps {

void AppMetricaInfo::VisitFields(runtime::FieldVisitor& visitor) {
    Serializable::VisitFields(visitor);
    visitor.Visit("ApiKey", ApiKey);
    visitor.Visit("ExceptionsReporting", ExceptionsReporting);
    // The visitor works on a wider signed copy, which is then clamped: -5 becomes 0 and 5000000000
    // becomes 4294967295 instead of wrapping around.
    int64_t timeout = SessionTimeoutSec;
    visitor.Visit("SessionTimeoutSec", timeout);
    SessionTimeoutSec = static_cast<uint32_t>(std::clamp<int64_t>(timeout, 0, UINT32_MAX));
    visitor.Visit("LocationTracking", LocationTracking);
    visitor.Visit("Logs", Logs);
    visitor.Visit("HandleFirstActivationAsUpdate", HandleFirstActivationAsUpdate);
    visitor.Visit("StatisticsSending", StatisticsSending);
}

}  // namespace apps
