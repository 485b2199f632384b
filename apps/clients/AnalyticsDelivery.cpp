#include "apps/clients/AnalyticsDelivery.h"

#include "runtime/assets/FieldVisitor.h"

namespace apps::clients {

void AnalyticsDelivery::VisitFields(runtime::FieldVisitor& visitor) {
    Serializable::VisitFields(visitor);
    visitor.Visit("enabled", enabled);
    visitor.Visit("timeoutSeconds", timeoutSeconds);
    visitor.Visit("gameAnalyticsUrl", gameAnalyticsUrl);
    visitor.Visit("gameAnalyticsGameKey", gameAnalyticsGameKey);
    visitor.Visit("gameAnalyticsSecretKey", gameAnalyticsSecretKey);
    visitor.Visit("facebookUrl", facebookUrl);
    visitor.Visit("facebookAppId", facebookAppId);
    visitor.Visit("facebookClientToken", facebookClientToken);
    visitor.Visit("tenjinUrl", tenjinUrl);
}

bool AnalyticsDelivery::IsPlaceholder(const std::string& key) {
    return key.empty() || key.rfind("Entry ", 0) == 0 || key.find("PLACEHOLDER") != std::string::npos;
}

bool AnalyticsDelivery::IsSafeUrl(const std::string& url) {
    if (url.rfind("https://", 0) == 0) return url.size() > 8;
    for (const char* local : {"http://127.0.0.1:", "http://127.0.0.1/",
                              "http://localhost:", "http://localhost/", "http://[::1]:", "http://[::1]/"})
        if (url.rfind(local, 0) == 0) return true;
    return false;
}

}  // namespace apps::clients
