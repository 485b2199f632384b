#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "runtime/save/PosixStorage.h"

namespace testing_support {

// A storage that passes every call to the system's and fails the ones a test chose, the way a
// full or read-only disk, or a file in the way, would: the call returns -1 with the chosen errno.
class FaultyStorage : public runtime::PosixStorage {
public:
    enum class Call { Open, Read, Write, Sync, Close, Rename, Link, Unlink, MakeDirectory };

    // One planned failure: calls of that kind whose path contains pathPart (either path of a
    // rename or link; the opened path for calls on a descriptor) fail after `skip` such calls,
    // `times` times (-1: for as long as the fault stays).
    struct Fault {
        Call call;
        int error;
        std::string pathPart;
        int skip = 0;
        int times = -1;
    };

    // Plans a failure.
    void Fail(Fault fault) { m_Faults.push_back(fault); }
    // Removes every planned failure: the disk works again.
    void Heal() { m_Faults.clear(); }
    // Calls failed so far.
    int Failures() const { return m_Failures; }
    // Calls of one kind whose path contains pathPart, failed or not.
    int Count(Call call, const std::string& pathPart = "") const;

    int Open(const std::string& path, int flags, mode_t mode) override;
    ssize_t Read(int fd, void* data, size_t size) override;
    ssize_t Write(int fd, const void* data, size_t size) override;
    int Sync(int fd) override;
    int Close(int fd) override;
    int Rename(const std::string& from, const std::string& to) override;
    int Link(const std::string& from, const std::string& to) override;
    int Unlink(const std::string& path) override;
    int MakeDirectory(const std::string& path, mode_t mode) override;

private:
    // True when a planned failure takes this call (errno is then set).
    bool Fails(Call call, const std::string& path, const std::string& other = "");

    std::vector<Fault> m_Faults;
    std::map<int, std::string> m_Open;
    std::vector<std::pair<Call, std::string>> m_Calls;
    int m_Failures = 0;
};

// Puts a faulty storage in for its lifetime; afterwards the system's storage is back and the
// save library has forgotten what it held.
class FaultScope {
public:
    FaultScope();
    ~FaultScope();
    FaultScope(const FaultScope&) = delete;
    FaultScope& operator=(const FaultScope&) = delete;
    FaultyStorage& operator*() { return *m_Storage; }
    FaultyStorage* operator->() { return m_Storage.get(); }

private:
    std::shared_ptr<FaultyStorage> m_Storage;
};

}  // namespace testing_support
