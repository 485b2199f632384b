#include "runtime/save/AtomicFile.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstring>
#include <filesystem>
#include <mutex>
#include <set>
#include <thread>
#include <vector>

#include "runtime/log/Log.h"
#include "runtime/save/SaveError.h"
#include "runtime/save/Storage.h"

namespace runtime {

namespace fs = std::filesystem;

namespace {

// How long a writer waits for another process to finish with a folder before going on alone.
constexpr auto kLockWait = std::chrono::seconds(2);

[[noreturn]] void Fail(const std::string& what, const std::string& path, int code, bool reading = false) {
    throw SaveError("Cannot " + what + " save file '" + path + "': " + std::strerror(code), code, reading);
}

// Closes a descriptor on every way out, keeping the errno of the call that failed.
class Descriptor {
public:
    explicit Descriptor(int fd) : m_Fd(fd) {}
    ~Descriptor() {
        if (m_Fd < 0) return;
        int saved = errno;
        Storage::Current().Close(m_Fd);
        errno = saved;
    }
    Descriptor(const Descriptor&) = delete;
    Descriptor& operator=(const Descriptor&) = delete;
    int get() const { return m_Fd; }
    // Closes now; the result of close(2).
    int Close() {
        int result = Storage::Current().Close(m_Fd);
        m_Fd = -1;
        return result;
    }

private:
    int m_Fd;
};

void SyncDirectory(const fs::path& directory) {
    IStorage& storage = Storage::Current();
    int fd = storage.Open(directory.empty() ? "." : directory.string(), O_RDONLY | O_DIRECTORY | O_CLOEXEC, 0);
    if (fd < 0) return;
    storage.Sync(fd);
    storage.Close(fd);
}

void WriteAll(const std::string& path, const std::string& text) {
    IStorage& storage = Storage::Current();
    Descriptor file(storage.Open(path, O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644));
    if (file.get() < 0) Fail("create", path, errno);
    const char* data = text.data();
    size_t left = text.size();
    while (left > 0) {
        ssize_t written = storage.Write(file.get(), data, left);
        if (written < 0) {
            if (errno == EINTR) continue;
            Fail("write", path, errno);
        }
        if (written == 0) Fail("write", path, ENOSPC);
        data += written;
        left -= static_cast<size_t>(written);
    }
    if (storage.Sync(file.get()) != 0) Fail("flush", path, errno);
    if (file.Close() != 0) Fail("close", path, errno);
}

// The file's text; nothing when there is no file, or a folder in its place (no existence check
// first: the file may vanish between the two). Up to limit + 1 bytes are read, so that an oversized file is
// seen as such.
std::optional<std::string> ReadFile(const std::string& path, size_t limit) {
    IStorage& storage = Storage::Current();
    Descriptor file(storage.Open(path, O_RDONLY | O_CLOEXEC, 0));
    if (file.get() < 0) {
        if (errno == ENOENT || errno == ENOTDIR) return std::nullopt;
        Fail("open", path, errno, true);
    }
    std::string text;
    char buffer[16384];
    while (text.size() <= limit) {
        ssize_t got = storage.Read(file.get(), buffer, sizeof buffer);
        if (got < 0) {
            if (errno == EINTR) continue;
            // A folder in the file's place holds no version: the backup is read instead.
            if (errno == EISDIR) return std::nullopt;
            Fail("read", path, errno, true);
        }
        if (got == 0) break;
        text.append(buffer, static_cast<size_t>(got));
    }
    return text;
}

// The pid in a temporary file's name "<file>.tmp-<pid>", or 0 when the name is not one.
pid_t TemporaryPid(const std::string& name, std::string& file) {
    size_t at = name.rfind(".tmp-");
    if (at == std::string::npos || at == 0 || at + 5 >= name.size() || name.size() - at > 5 + 9) return 0;
    pid_t pid = 0;
    for (size_t i = at + 5; i < name.size(); ++i) {
        if (name[i] < '0' || name[i] > '9') return 0;
        pid = pid * 10 + (name[i] - '0');
    }
    file = name.substr(0, at);
    return pid;
}

bool Alive(pid_t pid) {
    return pid == ::getpid() || ::kill(pid, 0) == 0 || errno == EPERM;
}

// True when a's last change is not older than b's.
bool NotOlder(const std::string& a, const std::string& b) {
    struct stat first {};
    struct stat second {};
    if (::stat(a.c_str(), &first) != 0 || ::stat(b.c_str(), &second) != 0) return false;
    if (first.st_mtim.tv_sec != second.st_mtim.tv_sec) return first.st_mtim.tv_sec > second.st_mtim.tv_sec;
    return first.st_mtim.tv_nsec >= second.st_mtim.tv_nsec;
}

void SetAside(const std::string& path, const AtomicFile::Refusal& refusal) {
    std::string error;
    std::optional<std::string> aside = AtomicFile::MoveAside(path, refusal.suffix, error);
    if (aside)
        Log::Error("Save file '" + path + "' cannot be used (" + refusal.problem + "); it was moved to '" + *aside + "'.");
    else
        Log::Error("Save file '" + path + "' cannot be used (" + refusal.problem + ") and could not be moved aside: " +
                   error + ".");
}

}  // namespace

void AtomicFile::MakeFolders(const std::string& folder) {
    IStorage& storage = Storage::Current();
    fs::path prefix;
    for (const fs::path& part : fs::path(folder)) {
        prefix /= part;
        if (part.empty() || part == "/" || part == "." || part == "..") continue;
        if (storage.MakeDirectory(prefix.string(), 0755) != 0 && errno != EEXIST) {
            int code = errno;
            // A folder above the app's own may refuse the call and still be there (Android).
            if (storage.Exists(prefix.string()) == 0) continue;
            throw SaveError("Cannot create the save folder '" + prefix.string() + "': " + std::strerror(code), code);
        }
    }
}

void AtomicFile::Write(const std::string& path, const std::string& text) {
    IStorage& storage = Storage::Current();
    fs::path target(path);
    if (target.has_parent_path()) MakeFolders(target.parent_path().string());
    // A name of this process: another process writing the same file never shares it.
    std::string temporary = path + ".tmp-" + std::to_string(::getpid());
    try {
        WriteAll(temporary, text);
    } catch (const SaveError&) {
        storage.Unlink(temporary);
        throw;
    }
    const std::string backup = BackupPath(path);
    bool backedUp = false;
    // A folder in the file's place is not a version to keep: moved to the backup's name, it would
    // block every later backup.
    std::error_code ignored;
    if (fs::is_directory(path, ignored)) {
        storage.Unlink(temporary);
        Fail("replace", path, EISDIR);
    }
    if (storage.Exists(path) == 0) {
        if (storage.Rename(path, backup) == 0) {
            backedUp = true;
        } else if (errno != ENOENT) {
            int code = errno;
            storage.Unlink(temporary);
            Fail("back up", path, code);
        }
    }
    // Between the two renames only the backup exists; Read then falls back to it.
    if (storage.Rename(temporary, path) != 0) {
        int code = errno;
        storage.Unlink(temporary);
        if (backedUp) storage.Rename(backup, path);
        Fail("replace", path, code);
    }
    SyncDirectory(target.parent_path());
}

std::vector<std::string> AtomicFile::Recover(const std::string& folder) {
    static std::mutex s_Mutex;
    static std::set<std::string> s_Done;
    {
        std::lock_guard<std::mutex> lock(s_Mutex);
        if (!s_Done.insert(folder.empty() ? "." : folder).second) return {};
    }
    std::vector<std::string> recovered;
    std::error_code failed;
    std::vector<fs::path> temporaries;
    for (fs::directory_iterator it(folder.empty() ? "." : folder, failed), end; !failed && it != end;
         it.increment(failed)) {
        std::string file;
        pid_t pid = TemporaryPid(it->path().filename().string(), file);
        if (pid > 0 && !Alive(pid)) temporaries.push_back(it->path());
    }
    IStorage& storage = Storage::Current();
    for (const fs::path& temporary : temporaries) {
        std::string name;
        TemporaryPid(temporary.filename().string(), name);
        const std::string path = (temporary.parent_path() / name).string();
        const std::string backup = BackupPath(path);
        // Write syncs the new version before it moves the current one to the backup, so with the
        // file missing and the backup older, the process ended between the two renames.
        if (storage.Exists(path) != 0 && errno == ENOENT && storage.Exists(backup) == 0 &&
            NotOlder(temporary.string(), backup) && storage.Rename(temporary.string(), path) == 0) {
            SyncDirectory(temporary.parent_path());
            recovered.push_back(path);
            continue;
        }
        storage.Unlink(temporary.string());
    }
    return recovered;
}

std::optional<std::string> AtomicFile::Read(const std::string& path, const Validator& validate, size_t maxBytes) {
    for (const std::string& finished : Recover(fs::path(path).parent_path().string()))
        Log::Warning("Save file '" + finished +
                     "' was written in full before the game stopped and is now in place.");
    for (const std::string& candidate : {path, BackupPath(path)}) {
        std::optional<std::string> text = ReadFile(candidate, maxBytes);
        if (!text) continue;
        Refusal refusal;
        if (text->size() > maxBytes) {
            refusal.problem = "larger than " + std::to_string(maxBytes) + " bytes";
        } else if (validate(*text, refusal)) {
            if (candidate != path) Log::Warning("Save file '" + path + "' read from its backup.");
            return text;
        }
        SetAside(candidate, refusal);
    }
    return std::nullopt;
}

bool AtomicFile::Exists(const std::string& path) {
    IStorage& storage = Storage::Current();
    return storage.Exists(path) == 0 || storage.Exists(BackupPath(path)) == 0;
}

std::optional<std::string> AtomicFile::MoveAside(const std::string& path, const std::string& suffix, std::string& error) {
    IStorage& storage = Storage::Current();
    for (int number = 1; number <= 1000; ++number) {
        std::string name = path + suffix + (number == 1 ? "" : "-" + std::to_string(number));
        // A hard link fails when the name is taken, so that nothing set aside earlier is replaced.
        if (storage.Link(path, name) == 0) {
            if (storage.Unlink(path) == 0) return name;
            error = std::strerror(errno);
            storage.Unlink(name);
            return std::nullopt;
        }
        if (errno == EEXIST) continue;
        if (errno == ENOENT || errno == EROFS || errno == EACCES || errno == ENOSPC) {
            error = std::strerror(errno);
            return std::nullopt;
        }
        // A file system without hard links: a rename to a name checked to be free.
        if (storage.Exists(name) == 0) continue;
        if (storage.Rename(path, name) == 0) return name;
        error = std::strerror(errno);
        return std::nullopt;
    }
    error = "every name up to " + path + suffix + "-1000 is taken";
    return std::nullopt;
}

AtomicFile::FolderLock::FolderLock(const std::string& folder) {
    IStorage& storage = Storage::Current();
    m_Fd = storage.Open(folder.empty() ? "." : folder, O_RDONLY | O_DIRECTORY | O_CLOEXEC, 0);
    if (m_Fd < 0) return;
    auto until = std::chrono::steady_clock::now() + kLockWait;
    while (storage.Lock(m_Fd, LOCK_EX | LOCK_NB) != 0) {
        if ((errno != EWOULDBLOCK && errno != EINTR) || std::chrono::steady_clock::now() > until) {
            storage.Close(m_Fd);
            m_Fd = -1;
            return;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
}

AtomicFile::FolderLock::~FolderLock() {
    if (m_Fd < 0) return;
    IStorage& storage = Storage::Current();
    storage.Lock(m_Fd, LOCK_UN);
    storage.Close(m_Fd);
}

}  // namespace runtime
