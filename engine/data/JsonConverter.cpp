/*
 * Moves a Serializable's fields to and from JSON text through the runtime's writer and reader.
 * Standard exceptions end here as a warning and a fallback result, so callers learn of a failure
 * from the return value.
 */
#include "engine/data/JsonConverter.h"

#include <exception>
#include <nlohmann/json.hpp>

#include "runtime/assets/JsonLimits.h"
#include "runtime/assets/JsonReader.h"
#include "runtime/assets/LoadError.h"
#include "runtime/assets/JsonWriter.h"
#include "runtime/log/Log.h"

namespace Engine::utility {

std::string JsonConverter::ObjectToJson(runtime::Serializable& object) {
    try {
        nlohmann::json out = nlohmann::json::object();
        runtime::JsonWriter writer(out);
        writer.WriteFrom(object);
        return out.dump();
    } catch (const std::exception& error) {
        runtime::Log::Warning(std::string("Error: ") + error.what());
        // An object that writes no fields dumps as "{}", so the inner space tells a failure from
        // an empty object.
        return "{ }";
    }
}

bool JsonConverter::JsonToObject(runtime::Serializable& object, const std::string& contents) {
    try {
        // Tested on the raw text, before parsing builds a document from it; a non-empty result is
        // the refusal message.
        std::string limit = runtime::JsonLimits::Check(contents, "json");
        if (!limit.empty()) throw runtime::LoadError(limit);
        nlohmann::json document = nlohmann::json::parse(contents);
        runtime::ReadSession session("json");
        runtime::JsonReader reader(document, session, runtime::LoadContext{"json", "", "", ""});
        reader.ReadInto(object);
        // Must follow ReadInto; an exception here still returns false although fields were already
        // read.
        session.ResolvePending();
        return true;
    } catch (const std::exception& error) {
        runtime::Log::Warning(std::string("Error: ") + error.what());
        return false;
    }
}

}  // namespace Engine::utility
