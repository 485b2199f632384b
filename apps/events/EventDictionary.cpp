/*
 * Keeps the event map as a vector searched from the front; JSON output is left to the EventJson
 * functions.
 */
#include "apps/events/EventDictionary.h"

#include "apps/events/EventJson.h"

namespace apps {

EventDictionary::EventDictionary(std::initializer_list<Entry> entries) {
    // Going through Set makes a repeated key keep its first place but take its last value: a=1,
    // b=2, a=3 becomes a=3, b=2.
    for (const auto& [key, value] : entries) Set(key, value);
}

void EventDictionary::Set(const std::string& key, EventValue value) {
    for (auto& entry : m_Entries)
        if (entry.first == key) {
            entry.second = std::move(value);
            return;
        }
    m_Entries.emplace_back(key, std::move(value));
}

const EventValue* EventDictionary::Find(const std::string& key) const {
    for (const auto& entry : m_Entries)
        if (entry.first == key) return &entry.second;
    return nullptr;
}

std::string EventDictionary::ToJson() const {
    return DumpJson(DictionaryToJson(*this));
}

}  // namespace apps
