#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace runtime {

// A file replaced atomically, with the previous version kept beside it as "<path>.bak".
// At every moment either the file or its backup holds a complete version. Every call goes
// through the current Storage.
class AtomicFile {
public:
    // Why a version was refused, and the suffix of the name it is moved aside to.
    struct Refusal {
        std::string problem;
        std::string suffix = ".damaged";
    };
    // Decides whether a file's text is a usable version; fills the refusal when it is not.
    using Validator = std::function<bool(const std::string& text, Refusal& refusal)>;

    // Writes text to a temporary file of this process, flushes it to disk, moves the current
    // file to the backup and renames the new one into place; throws SaveError naming the path
    // and the reason on failure, leaving the file or its backup as they were.
    static void Write(const std::string& path, const std::string& text);
    // The text of the file, or of its backup when the file is missing or refused by validate.
    // A refused version is moved aside (MoveAside) with an error log line. Nothing when neither
    // holds a usable version; throws SaveError when a file exists but cannot be read. A version
    // larger than maxBytes is refused without being read whole.
    static std::optional<std::string> Read(const std::string& path, const Validator& validate,
                                           size_t maxBytes = SIZE_MAX);
    // Finishes what writers that ended mid-write left in a folder, once per folder and process
    // (Read calls it): the temporary file of a process no longer running takes its file's place
    // when the file is missing and its backup older (the writer ended between its two renames),
    // and is removed otherwise. The paths put in place.
    static std::vector<std::string> Recover(const std::string& folder);
    // True when the file or its backup exists.
    static bool Exists(const std::string& path);
    // The backup's path.
    static std::string BackupPath(const std::string& path) { return path + ".bak"; }
    // Moves a file to the first free name of "<path><suffix>", "<path><suffix>-2", ... without
    // ever replacing a file there; the new name, or nothing with the reason in error.
    static std::optional<std::string> MoveAside(const std::string& path, const std::string& suffix,
                                                std::string& error);
    // Creates a folder and its parents; throws SaveError when one cannot be made.
    static void MakeFolders(const std::string& folder);

    // While alive, holds the advisory lock of a folder, so that the read-modify-write of a file
    // there is not interleaved with another process's; without a usable folder it holds nothing.
    class FolderLock {
    public:
        explicit FolderLock(const std::string& folder);
        ~FolderLock();
        FolderLock(const FolderLock&) = delete;
        FolderLock& operator=(const FolderLock&) = delete;

    private:
        int m_Fd = -1;
    };
};

}  // namespace runtime
