/*
 * Forwards storage calls to the matching POSIX functions and keeps no state of its own. Results
 * and errno pass through untouched, so short reads, short writes and EINTR are left to the caller.
 * Descriptors are plain integers that the caller must close.
 */
#include "runtime/save/PosixStorage.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace runtime {

int PosixStorage::Open(const std::string& path, int flags, mode_t mode) { return ::open(path.c_str(), flags, mode); }

ssize_t PosixStorage::Read(int fd, void* data, size_t size) { return ::read(fd, data, size); }

ssize_t PosixStorage::Write(int fd, const void* data, size_t size) { return ::write(fd, data, size); }

int PosixStorage::Sync(int fd) { return ::fsync(fd); }

int PosixStorage::Close(int fd) { return ::close(fd); }

int PosixStorage::Lock(int fd, int operation) { return ::flock(fd, operation); }

int PosixStorage::Rename(const std::string& from, const std::string& to) { return ::rename(from.c_str(), to.c_str()); }

int PosixStorage::Link(const std::string& from, const std::string& to) { return ::link(from.c_str(), to.c_str()); }

int PosixStorage::Unlink(const std::string& path) { return ::unlink(path.c_str()); }

int PosixStorage::MakeDirectory(const std::string& path, mode_t mode) { return ::mkdir(path.c_str(), mode); }

// F_OK tests existence only, not permission to read or write; a dangling symbolic link counts as
// missing.
int PosixStorage::Exists(const std::string& path) { return ::access(path.c_str(), F_OK); }

}  // namespace runtime
