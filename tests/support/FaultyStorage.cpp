/*
 * Lets tests make chosen storage calls fail. Fails records a call and looks for a planned failure
 * that matches it; if there is none, the call's real result stands. Open remembers the path behind
 * a descriptor so that later calls on it can be matched by path. FaultScope swaps this storage in
 * and out.
 */
#include "tests/support/FaultyStorage.h"

#include <cerrno>

#include "runtime/save/SaveFiles.h"
#include "runtime/save/Storage.h"

namespace testing_support {

bool FaultyStorage::Fails(Call call, const std::string& path, const std::string& other) {
    // Logged before any fault is looked at, so Count includes failed calls, and joined so that one
    // search covers both paths.
    m_Calls.emplace_back(call, path + "\n" + other);
    for (Fault& fault : m_Faults) {
        if (fault.call != call || fault.times == 0) continue;
        if (path.find(fault.pathPart) == std::string::npos && other.find(fault.pathPart) == std::string::npos)
            continue;
        // With skip 1 and times 2 the first matching call passes, the second and third fail and
        // the fourth passes. A skipped call can still be failed by a later fault.
        if (fault.skip > 0) {
            --fault.skip;
            continue;
        }
        if (fault.times > 0) --fault.times;
        ++m_Failures;
        errno = fault.error;
        return true;
    }
    return false;
}

int FaultyStorage::Count(Call call, const std::string& pathPart) const {
    int count = 0;
    for (const auto& [kind, paths] : m_Calls)
        if (kind == call && paths.find(pathPart) != std::string::npos) ++count;
    return count;
}

int FaultyStorage::Open(const std::string& path, int flags, mode_t mode) {
    if (Fails(Call::Open, path)) return -1;
    int fd = PosixStorage::Open(path, flags, mode);
    if (fd >= 0) m_Open[fd] = path;
    return fd;
}

ssize_t FaultyStorage::Read(int fd, void* data, size_t size) {
    if (Fails(Call::Read, m_Open[fd])) return -1;
    return PosixStorage::Read(fd, data, size);
}

ssize_t FaultyStorage::Write(int fd, const void* data, size_t size) {
    if (Fails(Call::Write, m_Open[fd])) return -1;
    return PosixStorage::Write(fd, data, size);
}

int FaultyStorage::Sync(int fd) {
    if (Fails(Call::Sync, m_Open[fd])) return -1;
    return PosixStorage::Sync(fd);
}

int FaultyStorage::Close(int fd) {
    std::string path = m_Open[fd];
    // The system reuses descriptor numbers, so a closed one must not keep its old path; the copy
    // above serves the check after the close.
    m_Open.erase(fd);
    // close(2) releases the descriptor even when it reports an error.
    int result = PosixStorage::Close(fd);
    if (Fails(Call::Close, path)) return -1;
    return result;
}

int FaultyStorage::Rename(const std::string& from, const std::string& to) {
    if (Fails(Call::Rename, from, to)) return -1;
    return PosixStorage::Rename(from, to);
}

int FaultyStorage::Link(const std::string& from, const std::string& to) {
    if (Fails(Call::Link, from, to)) return -1;
    return PosixStorage::Link(from, to);
}

int FaultyStorage::Unlink(const std::string& path) {
    if (Fails(Call::Unlink, path)) return -1;
    return PosixStorage::Unlink(path);
}

int FaultyStorage::MakeDirectory(const std::string& path, mode_t mode) {
    if (Fails(Call::MakeDirectory, path)) return -1;
    return PosixStorage::MakeDirectory(path, mode);
}

FaultScope::FaultScope() : m_Storage(std::make_shared<FaultyStorage>()) {
    // Reset here and again at the end, so nothing the save library holds passes from one storage
    // to the other.
    runtime::SaveFiles::Reset();
    runtime::Storage::Use(m_Storage);
}

FaultScope::~FaultScope() {
    runtime::Storage::Use(nullptr);
    runtime::SaveFiles::Reset();
}

}  // namespace testing_support
