#pragma once

#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "runtime/editor/FileWatcher.h"

namespace runtime {

// Linux: the kernel's inotify notifications for every folder below the watched one. A file counts
// as written when it is closed after writing or moved in (the way editors and our own saves
// replace files), never halfway through a write.
class InotifyFileWatcher final : public IFileWatcher {
public:
    // Null when inotify cannot be used here.
    static std::unique_ptr<InotifyFileWatcher> Create(const std::string& folder);
    ~InotifyFileWatcher() override;
    std::vector<std::string> Changes() override;

private:
    InotifyFileWatcher(int descriptor, std::string folder);
    void WatchTree(const std::string& relative);

    int m_Descriptor = -1;
    std::string m_Folder;
    std::unordered_map<int, std::string> m_Folders;
};

}  // namespace runtime
