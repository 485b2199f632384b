#pragma once

#include "runtime/save/IStorage.h"

namespace runtime {

// The storage of the running system: every call goes straight to the kernel.
class PosixStorage : public IStorage {
public:
    int Open(const std::string& path, int flags, mode_t mode) override;
    ssize_t Read(int fd, void* data, size_t size) override;
    ssize_t Write(int fd, const void* data, size_t size) override;
    int Sync(int fd) override;
    int Close(int fd) override;
    int Lock(int fd, int operation) override;
    int Rename(const std::string& from, const std::string& to) override;
    int Link(const std::string& from, const std::string& to) override;
    int Unlink(const std::string& path) override;
    int MakeDirectory(const std::string& path, mode_t mode) override;
    int Exists(const std::string& path) override;
};

}  // namespace runtime
