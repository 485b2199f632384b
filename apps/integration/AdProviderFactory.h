#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "apps/ads/IADS.h"

namespace apps {

class ADSInfo;

// Makes ad providers by the name the integration settings give: each provider registers a maker
// under its name, so a new ad network is one registration, not an edit of the bootstrap.
class AdProviderFactory {
public:
    // Makes a provider from the ad settings.
    using Maker = std::function<std::shared_ptr<IADS>(const ADSInfo& info)>;

    // Registers (or replaces) the maker of a name.
    static void Register(const std::string& name, Maker maker);
    // True when a maker has that name.
    static bool Has(const std::string& name);
    // The registered names, in alphabetical order.
    static std::vector<std::string> Names();
    // Makes the named provider; an unknown name fails with an ArgumentException naming the
    // known ones.
    static std::shared_ptr<IADS> Create(const std::string& name, const ADSInfo& info);
};

}  // namespace apps
