#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <variant>
#include <vector>

namespace apps {

// An enumeration value handed to a client as such (its name and number).
struct EnumValue {
    std::string name;
    int32_t value = 0;
    bool operator==(const EnumValue&) const = default;
};

// One value of an event map: null, bool, integer, double, text or an enumeration value.
using EventValue = std::variant<std::nullptr_t, bool, int64_t, double, std::string, EnumValue>;

// A map from text keys to event values that enumerates in insertion order, as the services
// receive the keys in the order they were added.
class EventDictionary {
public:
    using Entry = std::pair<std::string, EventValue>;

    EventDictionary() = default;
    EventDictionary(std::initializer_list<Entry> entries);

    // Adds a key at the end, or replaces the value of a key already present in place.
    void Set(const std::string& key, EventValue value);
    // The value of a key, or null when absent.
    const EventValue* Find(const std::string& key) const;
    // Number of keys.
    size_t Size() const { return m_Entries.size(); }
    // The entries in insertion order.
    const std::vector<Entry>& Entries() const { return m_Entries; }
    auto begin() const { return m_Entries.begin(); }
    auto end() const { return m_Entries.end(); }
    // The map as one JSON object, keys in insertion order (enumeration values as their names).
    std::string ToJson() const;
    bool operator==(const EventDictionary&) const = default;

private:
    std::vector<Entry> m_Entries;
};

}  // namespace apps
