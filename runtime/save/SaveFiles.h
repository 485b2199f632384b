#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace runtime {

// The key-value save library: typed values by key in person-readable JSON files
// {"format": N, "values": {key: value, ...}}. Writes are atomic and keep a backup (AtomicFile);
// a damaged file is set aside and its backup, or the defaults, are used.
class SaveFiles {
public:
    // The version written into every file; files of older versions stay readable.
    static constexpr int kFormatVersion = 1;

    // True when the file (or its backup) holds the key.
    static bool HasKey(const std::string& key, const std::string& path);

    // The stored value, or defaultValue when the file or key is missing or holds another type.
    static int LoadInt(const std::string& key, const std::string& path, int defaultValue);
    static int64_t LoadInt64(const std::string& key, const std::string& path, int64_t defaultValue);
    static float LoadFloat(const std::string& key, const std::string& path, float defaultValue);
    static bool LoadBool(const std::string& key, const std::string& path, bool defaultValue);
    static std::string LoadString(const std::string& key, const std::string& path,
                                  const std::string& defaultValue);
    // The stored value as compact JSON text, or nothing when missing.
    static std::optional<std::string> LoadJson(const std::string& key, const std::string& path);

    // Replaces or adds the key, leaving the file's other keys as they are; the file and its
    // folder are created when missing. Throws std::runtime_error when the file cannot be written.
    static void SaveInt(const std::string& key, int value, const std::string& path);
    static void SaveInt64(const std::string& key, int64_t value, const std::string& path);
    static void SaveFloat(const std::string& key, float value, const std::string& path);
    static void SaveBool(const std::string& key, bool value, const std::string& path);
    static void SaveString(const std::string& key, const std::string& value, const std::string& path);
    // Stores a JSON value given as text (an object record, an array); throws on malformed text.
    static void SaveJson(const std::string& key, const std::string& jsonText, const std::string& path);
};

}  // namespace runtime
