#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace runtime {

// The key-value save library: typed values by key in person-readable JSON files
// {"format": N, "values": {key: value, ...}}. Writes are atomic and keep a backup (AtomicFile);
// a damaged file, or one of a newer format, is set aside and its backup, or the defaults, are used.
//
// A write that fails (full or read-only storage, a file in the way) loses nothing and stops
// nothing: the file's changed values are held in memory, where every read finds them; the
// failure is logged once per file (once per folder when the whole folder refuses); the write is
// tried again at the file's next change, when the application pauses, and in WritePending.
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
    // folder are created when missing. A failed write holds the value in memory (see above).
    static void SaveInt(const std::string& key, int value, const std::string& path);
    static void SaveInt64(const std::string& key, int64_t value, const std::string& path);
    static void SaveFloat(const std::string& key, float value, const std::string& path);
    static void SaveBool(const std::string& key, bool value, const std::string& path);
    static void SaveString(const std::string& key, const std::string& value, const std::string& path);
    // Stores a JSON value given as text (an object record, an array); throws on malformed text.
    static void SaveJson(const std::string& key, const std::string& jsonText, const std::string& path);

    // Writes every file whose values are held in memory; true when nothing is left unwritten.
    static bool WritePending();
    // The files whose latest values are held in memory only.
    static std::vector<std::string> PendingFiles();
    // Creates a save folder and its parents; false, logged once per folder and reason, when it
    // cannot be made.
    static bool PrepareFolder(const std::string& folder);
    // Forgets held values and logged failures (a test starting afresh).
    static void Reset();

private:
    friend class SaveBatch;
    static void BeginBatch();
    static void EndBatch();
};

}  // namespace runtime
