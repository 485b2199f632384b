/*
 * Keeps one process-wide map from provider name to maker function and builds providers from it on
 * request. A name must be registered before Create is called with it.
 */
#include "apps/integration/AdProviderFactory.h"

#include <map>

#include "apps/exceptions/ArgumentException.h"

namespace apps {

namespace {
std::map<std::string, AdProviderFactory::Maker>& Makers() {
    // Built on first use, so registering works even during static initialisation.
    static std::map<std::string, AdProviderFactory::Maker> s_Makers;
    return s_Makers;
}
}  // namespace

void AdProviderFactory::Register(const std::string& name, Maker maker) {
    Makers()[name] = std::move(maker);
}

bool AdProviderFactory::Has(const std::string& name) {
    return Makers().count(name) != 0;
}

std::vector<std::string> AdProviderFactory::Names() {
    std::vector<std::string> names;
    for (const auto& [name, maker] : Makers()) names.push_back(name);
    return names;
}

std::shared_ptr<IADS> AdProviderFactory::Create(const std::string& name, const ADSInfo& info) {
    auto found = Makers().find(name);
    // An empty maker is refused like an unknown name, since calling it would throw
    // std::bad_function_call instead.
    if (found == Makers().end() || !found->second) {
        std::string known;
        for (const std::string& each : Names()) known += (known.empty() ? "" : ", ") + each;
        throw ArgumentException("No ad provider is registered as \"" + name + "\" (known: " + known + ").");
    }
    return found->second(info);
}

}  // namespace apps
