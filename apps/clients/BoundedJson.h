#pragma once

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <string>
#include <nlohmann/json.hpp>
#include <string_view>

namespace apps::clients {

// Deepest nesting of arrays and objects accepted in JSON from outside the process (state files,
// stored call arguments, answers); every reader after the parser walks values recursively, so
// the depth bounds their stack (a worker thread on a phone has about 1 MiB of it).
inline constexpr size_t kMaxJsonDepth = 32;
// Largest stored call arguments read back, in bytes.
inline constexpr size_t kMaxPayloadBytes = 1 << 20;

// The value of a JSON text, or a discarded value when it does not parse, is larger than maxBytes
// or nests deeper than maxDepth. The depth is checked by the parser as it goes, so a refused
// text is never built.
template <class Json>
Json ParseBounded(std::string_view text, size_t maxBytes, size_t maxDepth = kMaxJsonDepth) {
    if (text.size() > maxBytes) return Json(Json::value_t::discarded);
    bool tooDeep = false;
    auto check = [&](int depth, typename Json::parse_event_t event, Json&) {
        if (event != Json::parse_event_t::object_start && event != Json::parse_event_t::array_start)
            return true;
        if (static_cast<size_t>(depth) < maxDepth) return true;
        tooDeep = true;
        return false;
    };
    Json value = Json::parse(text, check, false);
    return tooDeep ? Json(Json::value_t::discarded) : value;
}

// Whole seconds of a time read from outside (a stored call, an answer), or fallback when it is
// not a finite number within [low, high]: a cast of one outside int64_t's range is undefined.
inline int64_t WholeSeconds(double seconds, double low, double high, int64_t fallback) {
    if (!std::isfinite(seconds) || seconds < low || seconds > high) return fallback;
    return static_cast<int64_t>(std::floor(seconds));
}

// The text under a key of an object from outside; empty when it is missing or not a text (the
// library's value() throws on another type).
template <class Json>
std::string TextOf(const Json& object, const char* key) {
    auto found = object.find(key);
    return found != object.end() && found->is_string() ? found->template get<std::string>() : std::string();
}

// A whole number under a key of an object from outside; 0 when it is missing, not whole or
// beyond int64_t.
template <class Json>
int64_t IntegerOf(const Json& object, const char* key) {
    auto found = object.find(key);
    if (found == object.end() || !found->is_number_integer()) return 0;
    if (found->is_number_unsigned())
        return found->template get<uint64_t>() <= static_cast<uint64_t>(INT64_MAX) ? found->template get<int64_t>() : 0;
    return found->template get<int64_t>();
}

// A counter of a state file read as an int in [0, high]; fallback when it is missing, not a
// whole number or out of that range.
template <class Json>
int CounterOf(const Json& object, const char* key, int high, int fallback = 0) {
    auto found = object.find(key);
    if (found == object.end() || !found->is_number_integer()) return fallback;
    if (found->is_number_unsigned()) {
        const uint64_t value = found->template get<uint64_t>();
        return value <= static_cast<uint64_t>(high) ? static_cast<int>(value) : fallback;
    }
    const int64_t value = found->template get<int64_t>();
    return value >= 0 && value <= high ? static_cast<int>(value) : fallback;
}

}  // namespace apps::clients
