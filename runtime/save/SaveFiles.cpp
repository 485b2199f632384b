#include "runtime/save/SaveFiles.h"

#include <limits>
#include <nlohmann/json.hpp>
#include <stdexcept>

#include "runtime/log/Log.h"
#include "runtime/save/AtomicFile.h"

namespace runtime {

using nlohmann::json;

namespace {

constexpr const char* kFormat = "format";
constexpr const char* kValues = "values";

bool Parse(const std::string& text, json& document, std::string& problem) {
    document = json::parse(text, nullptr, false);
    if (document.is_discarded()) {
        problem = "not valid JSON";
        return false;
    }
    if (!document.is_object() || !document.contains(kValues) || !document[kValues].is_object()) {
        problem = "no \"values\" object";
        return false;
    }
    if (document.contains(kFormat) && !document[kFormat].is_number_integer()) {
        problem = "the format version is not an integer";
        return false;
    }
    return true;
}

// The file's values (empty when there is no usable version).
json ReadValues(const std::string& path) {
    json document;
    std::optional<std::string> text =
        AtomicFile::Read(path, [&](const std::string& candidate, std::string& problem) {
            return Parse(candidate, document, problem);
        });
    if (!text) return json::object();
    return document[kValues];
}

// The stored value of the key, or null when absent.
json Find(const std::string& key, const std::string& path) {
    json values = ReadValues(path);
    auto it = values.find(key);
    return it == values.end() ? json() : *it;
}

void Store(const std::string& key, json value, const std::string& path) {
    json values = ReadValues(path);
    values[key] = std::move(value);
    json document = json::object();
    document[kFormat] = SaveFiles::kFormatVersion;
    document[kValues] = std::move(values);
    AtomicFile::Write(path, document.dump(2) + "\n");
}

template <class T, class Check>
T Typed(const std::string& key, const std::string& path, T defaultValue, Check check) {
    json value = Find(key, path);
    if (value.is_null()) return defaultValue;
    if (!check(value)) {
        Log::Error("Save file '" + path + "': key '" + key + "' holds " + value.dump() +
                   ", not a value of the expected type; the default is used.");
        return defaultValue;
    }
    return value.get<T>();
}

}  // namespace

bool SaveFiles::HasKey(const std::string& key, const std::string& path) {
    if (!AtomicFile::Exists(path)) return false;
    return ReadValues(path).contains(key);
}

int SaveFiles::LoadInt(const std::string& key, const std::string& path, int defaultValue) {
    return Typed<int>(key, path, defaultValue, [](const json& v) {
        if (v.is_number_unsigned()) return v.get<uint64_t>() <= uint64_t(std::numeric_limits<int>::max());
        return v.is_number_integer() && v.get<int64_t>() >= std::numeric_limits<int>::min() &&
               v.get<int64_t>() <= std::numeric_limits<int>::max();
    });
}

int64_t SaveFiles::LoadInt64(const std::string& key, const std::string& path, int64_t defaultValue) {
    return Typed<int64_t>(key, path, defaultValue, [](const json& v) {
        return v.is_number_integer() && (!v.is_number_unsigned() ||
                                         v.get<uint64_t>() <= uint64_t(std::numeric_limits<int64_t>::max()));
    });
}

float SaveFiles::LoadFloat(const std::string& key, const std::string& path, float defaultValue) {
    return Typed<float>(key, path, defaultValue, [](const json& v) { return v.is_number(); });
}

bool SaveFiles::LoadBool(const std::string& key, const std::string& path, bool defaultValue) {
    return Typed<bool>(key, path, defaultValue, [](const json& v) { return v.is_boolean(); });
}

std::string SaveFiles::LoadString(const std::string& key, const std::string& path,
                                  const std::string& defaultValue) {
    return Typed<std::string>(key, path, defaultValue, [](const json& v) { return v.is_string(); });
}

std::optional<std::string> SaveFiles::LoadJson(const std::string& key, const std::string& path) {
    json value = Find(key, path);
    if (value.is_null()) return std::nullopt;
    return value.dump();
}

void SaveFiles::SaveInt(const std::string& key, int value, const std::string& path) {
    Store(key, value, path);
}

void SaveFiles::SaveInt64(const std::string& key, int64_t value, const std::string& path) {
    Store(key, value, path);
}

void SaveFiles::SaveFloat(const std::string& key, float value, const std::string& path) {
    Store(key, value, path);
}

void SaveFiles::SaveBool(const std::string& key, bool value, const std::string& path) {
    Store(key, value, path);
}

void SaveFiles::SaveString(const std::string& key, const std::string& value, const std::string& path) {
    Store(key, value, path);
}

void SaveFiles::SaveJson(const std::string& key, const std::string& jsonText, const std::string& path) {
    json value = json::parse(jsonText, nullptr, false);
    if (value.is_discarded())
        throw std::invalid_argument("Save key '" + key + "': the value is not valid JSON.");
    Store(key, std::move(value), path);
}

}  // namespace runtime
