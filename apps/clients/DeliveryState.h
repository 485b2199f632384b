#pragma once

#include <nlohmann/json.hpp>
#include <string>

namespace apps::clients {

// A protocol's small state on the device (install id, counters), one JSON file written
// atomically; used from the transport's worker thread only.
class DeliveryState {
public:
    // Largest state file read, in bytes (a state holds a few counters per level).
    static constexpr size_t kMaxBytes = 1 << 20;

    explicit DeliveryState(std::string path) : m_Path(std::move(path)) {}
    // The state as last saved (the backup when the file does not read); an empty object when
    // neither reads, is larger than kMaxBytes or nests too deep.
    nlohmann::json Load() const;
    // Saves the state; false when it could not be written (it stays in memory then).
    bool Save(const nlohmann::json& state) const;
    // A new random identifier in the form of a version-4 UUID.
    static std::string NewUuid();

private:
    std::string m_Path;
};

}  // namespace apps::clients
