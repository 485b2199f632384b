#pragma once

#include <functional>
#include <optional>
#include <string>

namespace runtime {

// A file replaced atomically, with the previous version kept beside it as "<path>.bak".
// At every moment either the file or its backup holds a complete version.
class AtomicFile {
public:
    // Decides whether a file's text is a usable version.
    using Validator = std::function<bool(const std::string& text, std::string& problem)>;

    // Writes text to "<path>.tmp", flushes it to disk, moves the current file to the backup and
    // renames the new one into place; throws std::runtime_error naming the path on failure.
    static void Write(const std::string& path, const std::string& text);
    // The text of the file, or of its backup when the file is missing or refused by validate.
    // A refused file is moved aside to "<path>.damaged" (or "<path>.bak.damaged") with an error
    // log line. Nothing when neither holds a usable version; throws when a file exists but
    // cannot be read.
    static std::optional<std::string> Read(const std::string& path, const Validator& validate);
    // True when the file or its backup exists.
    static bool Exists(const std::string& path);
    // The backup's path.
    static std::string BackupPath(const std::string& path) { return path + ".bak"; }
};

}  // namespace runtime
