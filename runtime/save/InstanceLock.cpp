/*
 * Takes a non-blocking exclusive flock on a file in the data folder, keeps the descriptor for the
 * object's lifetime, and turns each failure into flags and a message instead of an exception.
 */
#include "runtime/save/InstanceLock.h"

#include <fcntl.h>
#include <sys/file.h>

#include <cerrno>
#include <cstring>

#include "runtime/save/AtomicFile.h"
#include "runtime/save/SaveError.h"
#include "runtime/save/Storage.h"

namespace runtime {

InstanceLock::InstanceLock(const std::string& folder) {
    try {
        AtomicFile::MakeFolders(folder);
    } catch (const SaveError& error) {
        m_Unwritable = error.Code() == ENOTDIR || error.Code() == EROFS;
        m_Problem = "cannot lock the data folder '" + folder + "': " + error.what();
        return;
    }
    IStorage& storage = Storage::Current();
    // Both "saves" and "saves/" give "saves/instance.lock"; an empty folder gives a path relative
    // to the working directory.
    std::string path = folder + (folder.empty() || folder.back() == '/' ? "" : "/") + "instance.lock";
    int fd = storage.Open(path, O_RDWR | O_CREAT | O_CLOEXEC, 0644);
    // On read-only storage an existing lock file still takes a lock.
    if (fd < 0 && (errno == EROFS || errno == EACCES)) fd = storage.Open(path, O_RDONLY | O_CLOEXEC, 0);
    if (fd < 0) {
        m_Unwritable = errno == ENOTDIR || errno == EROFS;
        m_Problem = "cannot lock the data folder '" + folder + "': cannot open '" + path +
                    "': " + std::strerror(errno);
        return;
    }
    if (storage.Lock(fd, LOCK_EX | LOCK_NB) != 0) {
        // Saved first because Close may overwrite errno, which the lines below still need.
        int code = errno;
        storage.Close(fd);
        m_InUse = code == EWOULDBLOCK;
        m_Problem = m_InUse ? "the data folder '" + folder + "' is in use by another running instance"
                            : "cannot lock the data folder '" + folder + "': cannot lock '" + path +
                                  "': " + std::strerror(code);
        return;
    }
    // Stored only once the lock is taken, so Held() is false after every early return and the
    // destructor then has nothing to release.
    m_Fd = fd;
}

InstanceLock::~InstanceLock() {
    if (m_Fd < 0) return;
    IStorage& storage = Storage::Current();
    // The file itself stays on disk; only the lock on it goes.
    storage.Lock(m_Fd, LOCK_UN);
    storage.Close(m_Fd);
}

}  // namespace runtime
