#pragma once

#include <string>

namespace runtime {
class Serializable;
}

namespace Engine::utility {

// Converts an object's editor fields to and from JSON text.
class JsonConverter {
public:
    // The object's fields as compact JSON; "{ }" with a warning line when they cannot be written.
    static std::string ObjectToJson(runtime::Serializable& object);
    // Overwrites the object's fields from JSON; false with a warning line on failure (fields set
    // before the failure stay set).
    static bool JsonToObject(runtime::Serializable& object, const std::string& contents);
};

}  // namespace Engine::utility
