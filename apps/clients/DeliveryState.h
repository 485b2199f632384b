#pragma once

#include <nlohmann/json.hpp>
#include <string>

namespace apps::clients {

// A protocol's small state on the device (install id, counters), one JSON file written
// atomically; used from the transport's worker thread only.
class DeliveryState {
public:
    explicit DeliveryState(std::string path) : m_Path(std::move(path)) {}
    // The state as last saved; an empty object when there is none or it does not read.
    nlohmann::json Load() const;
    // Saves the state; false when it could not be written (it stays in memory then).
    bool Save(const nlohmann::json& state) const;
    // A new random identifier in the form of a version-4 UUID.
    static std::string NewUuid();

private:
    std::string m_Path;
};

}  // namespace apps::clients
