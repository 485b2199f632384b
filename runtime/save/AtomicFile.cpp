#include "runtime/save/AtomicFile.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>

#include "runtime/log/Log.h"

namespace runtime {

namespace fs = std::filesystem;

namespace {

[[noreturn]] void Fail(const std::string& what, const std::string& path) {
    throw std::runtime_error("Cannot " + what + " save file '" + path + "': " + std::strerror(errno));
}

void SyncDirectory(const fs::path& directory) {
    int fd = ::open(directory.empty() ? "." : directory.c_str(), O_RDONLY | O_DIRECTORY);
    if (fd < 0) return;
    ::fsync(fd);
    ::close(fd);
}

void WriteAll(const std::string& path, const std::string& text) {
    int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) Fail("create", path);
    const char* data = text.data();
    size_t left = text.size();
    while (left > 0) {
        ssize_t written = ::write(fd, data, left);
        if (written < 0) {
            if (errno == EINTR) continue;
            int saved = errno;
            ::close(fd);
            errno = saved;
            Fail("write", path);
        }
        data += written;
        left -= static_cast<size_t>(written);
    }
    if (::fsync(fd) != 0) {
        int saved = errno;
        ::close(fd);
        errno = saved;
        Fail("flush", path);
    }
    if (::close(fd) != 0) Fail("close", path);
}

// The file's text; nothing when it does not exist.
std::optional<std::string> ReadFile(const std::string& path) {
    std::error_code error;
    if (!fs::exists(path, error)) return std::nullopt;
    std::ifstream in(path, std::ios::binary);
    if (!in) Fail("open", path);
    std::ostringstream text;
    text << in.rdbuf();
    if (in.bad()) Fail("read", path);
    return text.str();
}

void SetAside(const std::string& path, const std::string& problem) {
    std::string aside = path + ".damaged";
    std::error_code error;
    fs::rename(path, aside, error);
    Log::Error("Save file '" + path + "' is damaged (" + problem + "); it was moved to '" + aside + "'.");
}

}  // namespace

void AtomicFile::Write(const std::string& path, const std::string& text) {
    fs::path target(path);
    std::error_code error;
    if (target.has_parent_path()) {
        fs::create_directories(target.parent_path(), error);
        if (error) {
            errno = error.value();
            Fail("create the folder of", path);
        }
    }
    std::string temporary = path + ".tmp";
    WriteAll(temporary, text);
    if (fs::exists(path, error) && ::rename(path.c_str(), BackupPath(path).c_str()) != 0)
        Fail("back up", path);
    // Between the two renames only the backup exists; Read then falls back to it.
    if (::rename(temporary.c_str(), path.c_str()) != 0) Fail("replace", path);
    SyncDirectory(target.parent_path());
}

std::optional<std::string> AtomicFile::Read(const std::string& path, const Validator& validate) {
    for (const std::string& candidate : {path, BackupPath(path)}) {
        std::optional<std::string> text = ReadFile(candidate);
        if (!text) continue;
        std::string problem;
        if (validate(*text, problem)) {
            if (candidate != path) Log::Warning("Save file '" + path + "' read from its backup.");
            return text;
        }
        SetAside(candidate, problem);
    }
    return std::nullopt;
}

bool AtomicFile::Exists(const std::string& path) {
    std::error_code error;
    return fs::exists(path, error) || fs::exists(BackupPath(path), error);
}

}  // namespace runtime
