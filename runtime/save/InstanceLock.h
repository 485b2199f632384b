#pragma once

#include <string>

namespace runtime {

// The advisory lock that keeps one running instance per data folder: a lock on the file
// "instance.lock" in the folder, held while the object lives and released by the system when
// the process ends in any way. Not holding it is an error (unless nothing can be written in the
// folder at all): without it two instances could overwrite each other's progress.
class InstanceLock {
public:
    // Tries to take the folder's lock (the folder is created when missing); never waits.
    explicit InstanceLock(const std::string& folder);
    ~InstanceLock();
    InstanceLock(const InstanceLock&) = delete;
    InstanceLock& operator=(const InstanceLock&) = delete;

    // True when this process holds the lock.
    bool Held() const { return m_Fd >= 0; }
    // True when another process holds it.
    bool InUse() const { return m_InUse; }
    // True when the lock is not held because the folder can hold no file at all (a file in its
    // place, a read-only file system): no instance can write there, so none needs the lock.
    bool Unwritable() const { return m_Unwritable; }
    // Why the lock is not held, naming the folder (empty when it is).
    const std::string& Problem() const { return m_Problem; }

private:
    int m_Fd = -1;
    bool m_InUse = false;
    bool m_Unwritable = false;
    std::string m_Problem;
};

}  // namespace runtime
