#pragma once

#include <sys/types.h>

#include <string>

namespace runtime {

// The file calls saves make, in the form of the system calls they stand for: a result below 0
// means failure with the reason in errno. Tests put in one that fails on demand.
class IStorage {
public:
    virtual ~IStorage() = default;
    // open(2); a descriptor or -1.
    virtual int Open(const std::string& path, int flags, mode_t mode) = 0;
    // read(2).
    virtual ssize_t Read(int fd, void* data, size_t size) = 0;
    // write(2).
    virtual ssize_t Write(int fd, const void* data, size_t size) = 0;
    // fsync(2).
    virtual int Sync(int fd) = 0;
    // close(2).
    virtual int Close(int fd) = 0;
    // flock(2).
    virtual int Lock(int fd, int operation) = 0;
    // rename(2): replaces the target when it exists.
    virtual int Rename(const std::string& from, const std::string& to) = 0;
    // link(2): fails with EEXIST when the target exists.
    virtual int Link(const std::string& from, const std::string& to) = 0;
    // unlink(2).
    virtual int Unlink(const std::string& path) = 0;
    // mkdir(2).
    virtual int MakeDirectory(const std::string& path, mode_t mode) = 0;
    // access(2) with F_OK: 0 when the path exists.
    virtual int Exists(const std::string& path) = 0;
};

}  // namespace runtime
