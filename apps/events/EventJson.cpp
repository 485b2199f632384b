/*
 * Converts event values and maps to JSON trees and prints them as text.
 */
#include "apps/events/EventJson.h"

namespace apps {

OrderedJson ValueToJson(const EventValue& value) {
    return std::visit(
        [](const auto& v) -> OrderedJson {
            using V = std::decay_t<decltype(v)>;
            // The branch is chosen at compile time for each alternative; an enumeration value
            // gives up its number here.
            if constexpr (std::is_same_v<V, std::nullptr_t>)
                return nullptr;
            else if constexpr (std::is_same_v<V, EnumValue>)
                return v.name;
            else
                return v;
        },
        value);
}

OrderedJson DictionaryToJson(const EventDictionary& dictionary) {
    // Starting from an explicit object makes an empty map print as {} and not as null.
    OrderedJson object = OrderedJson::object();
    for (const auto& [key, value] : dictionary) object[key] = ValueToJson(value);
    return object;
}

std::string DumpJson(const OrderedJson& json) {
    return json.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

OrderedJson TextToJson(const Text& text) {
    return text ? OrderedJson(*text) : OrderedJson(nullptr);
}

}  // namespace apps
