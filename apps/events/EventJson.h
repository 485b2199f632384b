#pragma once

// Conversions of event values to JSON, for the sources of this layer only.
#include <nlohmann/json.hpp>

#include "apps/events/EventDictionary.h"
#include "apps/events/Text.h"

namespace apps {

// An insertion-ordered JSON object, so that keys keep the order they were added in.
using OrderedJson = nlohmann::ordered_json;

// One event value as JSON (enumeration values as their names).
OrderedJson ValueToJson(const EventValue& value);
// A map as one JSON object in insertion order.
OrderedJson DictionaryToJson(const EventDictionary& dictionary);
// A text as JSON, null when absent.
OrderedJson TextToJson(const Text& text);
// JSON as compact text; bytes that are not UTF-8 become U+FFFD instead of failing the event.
std::string DumpJson(const OrderedJson& json);

}  // namespace apps
