#include "apps/clients/AnalyticsDelivery.h"

#include <curl/curl.h>

#include <cmath>
#include <memory>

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

double AnalyticsDelivery::Timeout() const {
    return std::isfinite(timeoutSeconds) && timeoutSeconds >= kShortestTimeout &&
                   timeoutSeconds <= kLongestTimeout
               ? timeoutSeconds
               : kDefaultTimeout;
}

bool AnalyticsDelivery::IsPlaceholder(const std::string& key) {
    return key.empty() || key.rfind("Entry ", 0) == 0 || key.find("PLACEHOLDER") != std::string::npos;
}

bool AnalyticsDelivery::IsSafeUrl(const std::string& url) {
    // Parsed by the same library that sends the requests, so that the host checked here is the
    // host they go to, whatever the text holds before an "@".
    std::unique_ptr<CURLU, decltype(&curl_url_cleanup)> parsed(curl_url(), &curl_url_cleanup);
    if (!parsed || curl_url_set(parsed.get(), CURLUPART_URL, url.c_str(), 0) != CURLUE_OK) return false;
    auto part = [&](CURLUPart which, std::string& out) {
        char* text = nullptr;
        CURLUcode code = curl_url_get(parsed.get(), which, &text, 0);
        out = code == CURLUE_OK && text != nullptr ? text : "";
        curl_free(text);
        return code == CURLUE_OK;
    };
    std::string scheme;
    std::string host;
    std::string ignored;
    if (!part(CURLUPART_SCHEME, scheme) || !part(CURLUPART_HOST, host) || host.empty()) return false;
    // Names and passwords in the address would go out with it; the paths are appended to it, so a
    // query or fragment there would swallow them.
    for (CURLUPart extra :
         {CURLUPART_USER, CURLUPART_PASSWORD, CURLUPART_OPTIONS, CURLUPART_QUERY, CURLUPART_FRAGMENT})
        if (part(extra, ignored)) return false;
    if (scheme == "https") return true;
    return scheme == "http" && (host == "127.0.0.1" || host == "localhost" || host == "[::1]");
}

}  // namespace apps::clients
