#pragma once

#include <string>

namespace runtime {

// The advisory lock that keeps one running instance per data folder: a lock on the file
// "instance.lock" in the folder, held while the object lives and released by the system when
// the process ends in any way.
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
    // Why the lock is not held (empty when it is).
    const std::string& Problem() const { return m_Problem; }

private:
    int m_Fd = -1;
    bool m_InUse = false;
    std::string m_Problem;
};

}  // namespace runtime
