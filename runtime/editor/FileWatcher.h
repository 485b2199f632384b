#pragma once

#include <memory>
#include <string>
#include <vector>

namespace runtime {

// Tells which files below a folder were written since it was last asked.
class IFileWatcher {
public:
    virtual ~IFileWatcher() = default;
    // Paths relative to the folder ('/' between parts) of files written, created or moved in since
    // the last call and still there, each once.
    virtual std::vector<std::string> Changes() = 0;
};

// Makes the best watcher for a folder: the kernel's notifications on Linux, else modification times.
std::unique_ptr<IFileWatcher> CreateFileWatcher(const std::string& folder);

}  // namespace runtime
