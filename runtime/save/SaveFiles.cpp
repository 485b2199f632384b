#include "runtime/save/SaveFiles.h"

#include <cerrno>
#include <filesystem>
#include <limits>
#include <map>
#include <nlohmann/json.hpp>
#include <set>
#include <stdexcept>

#include "runtime/app/Application.h"
#include "runtime/assets/JsonLimits.h"
#include "runtime/log/Log.h"
#include "runtime/save/AtomicFile.h"
#include "runtime/save/FolderFaults.h"
#include "runtime/save/SaveError.h"

namespace runtime {

using nlohmann::json;

namespace {

constexpr const char* kFormat = "format";
constexpr const char* kValues = "values";

bool Parse(const std::string& text, json& document, AtomicFile::Refusal& refusal) {
    // The parser and the copies below recurse into nested values; deep nesting is refused first.
    std::string limit = JsonLimits::Check(text, "");
    if (!limit.empty()) {
        refusal.problem = limit;
        return false;
    }
    document = json::parse(text, nullptr, false);
    if (document.is_discarded()) {
        refusal.problem = "not valid JSON";
        return false;
    }
    if (!document.is_object() || !document.contains(kValues) || !document[kValues].is_object()) {
        refusal.problem = "no \"values\" object";
        return false;
    }
    if (document.contains(kFormat)) {
        const json& format = document[kFormat];
        if (!format.is_number_integer()) {
            refusal.problem = "the format version is not an integer";
            return false;
        }
        // A later version's file is kept whole for that version instead of being half read.
        if (format.get<int64_t>() > SaveFiles::kFormatVersion) {
            refusal.problem = "format " + format.dump() + " is newer than this game reads (" +
                              std::to_string(SaveFiles::kFormatVersion) + ")";
            refusal.suffix = ".newer";
            return false;
        }
    }
    return true;
}

// What the library holds beyond the files.
struct State {
    // Per file, the values changed since its last successful write.
    std::map<std::string, json> pending;
    // Files changed inside the open batch.
    std::set<std::string> batched;
    int batchDepth = 0;
    // Files whose failure was logged, until they are written again.
    std::set<std::string> failing;
    bool pauseHook = false;
};

State& TheState() {
    static State s_State;
    return s_State;
}

std::string FolderOf(const std::string& path) {
    std::string folder = std::filesystem::path(path).parent_path().string();
    return folder.empty() ? "." : folder;
}

// Reasons that hold for every file of the folder, logged once for all of them.
bool IsFolderWide(const SaveError& error) {
    int code = error.Code();
    if (code == EACCES || code == EPERM) return !error.Reading();
    return FolderFaults::FolderWide(code);
}

void ReportWrite(const std::string& path, const SaveError& error) {
    if (!TheState().failing.insert(path).second) return;
    if (IsFolderWide(error)) {
        FolderFaults::Report(FolderOf(path), error.Code());
        return;
    }
    Log::Error(std::string(error.what()) +
               ": the game goes on with its values in memory and writes them at the next change, pause or exit.");
}

void HookPause() {
    State& state = TheState();
    if (state.pauseHook) return;
    state.pauseHook = true;
    // Runs at the pause, after its handlers, when Android ends the app and when an engine ends.
    Application::AddSaveFlush([] { SaveFiles::WritePending(); });
}

// The file's values (empty when there is no usable version); throws SaveError when a version
// exists but cannot be read.
json ReadValues(const std::string& path) {
    json document;
    std::optional<std::string> text = AtomicFile::Read(
        path, [&](const std::string& candidate, AtomicFile::Refusal& refusal) { return Parse(candidate, document, refusal); },
        JsonLimits::kMaxBytes);
    if (!text) return json::object();
    return std::move(document[kValues]);
}

// The values on disk for a read; an unreadable file reads as empty, logged once.
json ReadForLoad(const std::string& path) {
    try {
        AtomicFile::FolderLock lock(FolderOf(path));
        return ReadValues(path);
    } catch (const SaveError& error) {
        if (TheState().failing.insert(path).second)
            Log::Error(std::string(error.what()) + ". Its values cannot be read: the defaults are used and changes are "
                                                   "kept in memory until the file can be read again.");
        return json::object();
    }
}

// The stored value of the key, or null when absent; held values come first.
json Find(const std::string& key, const std::string& path) {
    State& state = TheState();
    if (auto held = state.pending.find(path); held != state.pending.end())
        if (auto it = held->second.find(key); it != held->second.end()) return *it;
    json values = ReadForLoad(path);
    auto it = values.find(key);
    return it == values.end() ? json() : *it;
}

// Writes the held values of a file over what it holds on disk; false when they stay held.
bool Flush(const std::string& path) {
    State& state = TheState();
    auto held = state.pending.find(path);
    if (held == state.pending.end()) return true;
    try {
        std::string folder = FolderOf(path);
        AtomicFile::MakeFolders(folder);
        // Another process writing the same file must not slip between the read and the write.
        AtomicFile::FolderLock lock(folder);
        // A file that exists but cannot be read is never replaced: its values would be lost.
        json values = ReadValues(path);
        for (auto& [key, value] : held->second.items()) values[key] = value;
        json document = json::object();
        document[kFormat] = SaveFiles::kFormatVersion;
        document[kValues] = std::move(values);
        AtomicFile::Write(path, document.dump(2) + "\n");
    } catch (const SaveError& error) {
        ReportWrite(path, error);
        HookPause();
        return false;
    }
    state.pending.erase(held);
    if (state.failing.erase(path) > 0) Log::Info("Save file '" + path + "' is written again.");
    return true;
}

void Store(const std::string& key, json value, const std::string& path) {
    State& state = TheState();
    state.pending[path][key] = std::move(value);
    if (state.batchDepth > 0) {
        state.batched.insert(path);
        return;
    }
    Flush(path);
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
    State& state = TheState();
    if (auto held = state.pending.find(path); held != state.pending.end() && held->second.contains(key)) return true;
    if (!AtomicFile::Exists(path)) return false;
    return ReadForLoad(path).contains(key);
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

bool SaveFiles::WritePending() {
    std::vector<std::string> paths = PendingFiles();
    for (const std::string& path : paths) Flush(path);
    return TheState().pending.empty();
}

std::vector<std::string> SaveFiles::PendingFiles() {
    std::vector<std::string> paths;
    for (const auto& [path, values] : TheState().pending)
        if (TheState().batched.count(path) == 0) paths.push_back(path);
    return paths;
}

bool SaveFiles::PrepareFolder(const std::string& folder) {
    try {
        AtomicFile::MakeFolders(folder);
        return true;
    } catch (const SaveError& error) {
        FolderFaults::Report(folder, error.Code());
        return false;
    }
}

void SaveFiles::Reset() {
    State& state = TheState();
    state.pending.clear();
    state.batched.clear();
    state.batchDepth = 0;
    state.failing.clear();
    FolderFaults::Reset();
}

void SaveFiles::BeginBatch() { ++TheState().batchDepth; }

void SaveFiles::EndBatch() {
    State& state = TheState();
    if (state.batchDepth == 0 || --state.batchDepth > 0) return;
    std::set<std::string> paths = std::move(state.batched);
    state.batched.clear();
    // Runs in a destructor: nothing may escape.
    for (const std::string& path : paths) {
        try {
            Flush(path);
        } catch (const std::exception& error) {
            Log::Exception(std::string("Save file '") + path + "' was not written: " + error.what());
        } catch (...) {
            Log::Exception("Save file '" + path + "' was not written.");
        }
    }
}

}  // namespace runtime
