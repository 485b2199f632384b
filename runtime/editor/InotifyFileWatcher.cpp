/*
 * Reports files written below a folder by draining the kernel's inotify queue without blocking.
 * Create opens the queue and WatchTree puts a watch on each folder, since one watch covers a
 * single directory and not what lies deeper; m_Folders turns a watch number back into the folder's
 * relative path. Changes joins that path with the name in an event, follows new folders, and at
 * the end drops repeats and files that are gone. Outside Linux the members are stubs and Create
 * gives null, so CreateFileWatcher falls back to polling.
 */
#include "runtime/editor/InotifyFileWatcher.h"

#include <algorithm>
#include <filesystem>

#include "runtime/editor/PollingFileWatcher.h"

#if defined(__linux__)
#include <sys/inotify.h>
#include <unistd.h>

#include <cerrno>
#endif

namespace runtime {

#if defined(__linux__)

namespace {
constexpr uint32_t kFileEvents = IN_CLOSE_WRITE | IN_MOVED_TO;
// IN_MOVED_TO stands in both sets because a move can bring in a file or a folder; IN_ISDIR in the
// event tells which.
constexpr uint32_t kFolderEvents = IN_CREATE | IN_MOVED_TO;
}  // namespace

std::unique_ptr<InotifyFileWatcher> InotifyFileWatcher::Create(const std::string& folder) {
    // Non-blocking, so that read fails at once on an empty queue and ends the loop in Changes.
    int descriptor = inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
    if (descriptor < 0) return nullptr;
    std::unique_ptr<InotifyFileWatcher> watcher(new InotifyFileWatcher(descriptor, folder));
    watcher->WatchTree("");
    // The root is the first folder tried; when its watch is refused the map stays empty, and the
    // destructor closes the descriptor.
    if (watcher->m_Folders.empty()) return nullptr;
    return watcher;
}

InotifyFileWatcher::InotifyFileWatcher(int descriptor, std::string folder)
    : m_Descriptor(descriptor), m_Folder(std::move(folder)) {}

InotifyFileWatcher::~InotifyFileWatcher() {
    if (m_Descriptor >= 0) ::close(m_Descriptor);
}

void InotifyFileWatcher::WatchTree(const std::string& relative) {
    namespace fs = std::filesystem;
    fs::path full = relative.empty() ? fs::path(m_Folder) : fs::path(m_Folder) / relative;
    int watch = inotify_add_watch(m_Descriptor, full.c_str(), kFileEvents | kFolderEvents | IN_ONLYDIR);
    if (watch < 0) return;
    // The watch exists before the folder is listed, so a subfolder created in between is either
    // listed or announced by an event. Watching a folder again yields the same number and just
    // rewrites its entry.
    m_Folders[watch] = relative;
    std::error_code code;
    for (fs::directory_iterator it(full, code); !code && it != fs::directory_iterator(); it.increment(code)) {
        std::error_code ignored;
        if (it->is_directory(ignored))
            WatchTree(relative.empty() ? it->path().filename().string()
                                       : relative + "/" + it->path().filename().string());
    }
}

std::vector<std::string> InotifyFileWatcher::Changes() {
    std::vector<std::string> changed;
    alignas(inotify_event) char buffer[16384];
    for (;;) {
        ssize_t got = ::read(m_Descriptor, buffer, sizeof buffer);
        if (got <= 0) break;
        for (ssize_t at = 0; at < got;) {
            const auto* event = reinterpret_cast<const inotify_event*>(buffer + at);
            // Events vary in length: a 16-byte header with a len of 16 moves at by 32. The step
            // comes before the checks so that a continue cannot stall the loop.
            at += static_cast<ssize_t>(sizeof(inotify_event) + event->len);
            auto folder = m_Folders.find(event->wd);
            if (folder == m_Folders.end() || event->len == 0) continue;
            std::string name = event->name;
            std::string path = folder->second.empty() ? name : folder->second + "/" + name;
            if (event->mask & IN_ISDIR) {
                // A new folder: watch it, and take the files already in it as written.
                WatchTree(path);
                std::error_code code;
                // Files written before the new watch existed raise no event, hence this walk. One
                // that is found here and also raises an event is merged below.
                for (std::filesystem::recursive_directory_iterator it(std::filesystem::path(m_Folder) / path, code);
                     !code && it != std::filesystem::recursive_directory_iterator(); it.increment(code)) {
                    std::error_code ignored;
                    if (it->is_regular_file(ignored))
                        changed.push_back(std::filesystem::relative(it->path(), m_Folder, ignored).generic_string());
                }
                continue;
            }
            if (event->mask & kFileEvents) changed.push_back(path);
        }
    }
    // Files written and moved away again since (temporary files) are gone: nothing to report.
    std::vector<std::string> unique;
    for (std::string& path : changed) {
        std::error_code ignored;
        if (std::find(unique.begin(), unique.end(), path) == unique.end() &&
            std::filesystem::is_regular_file(std::filesystem::path(m_Folder) / path, ignored))
            unique.push_back(std::move(path));
    }
    return unique;
}

#else

std::unique_ptr<InotifyFileWatcher> InotifyFileWatcher::Create(const std::string&) { return nullptr; }
InotifyFileWatcher::InotifyFileWatcher(int descriptor, std::string folder)
    : m_Descriptor(descriptor), m_Folder(std::move(folder)) {}
InotifyFileWatcher::~InotifyFileWatcher() = default;
void InotifyFileWatcher::WatchTree(const std::string&) {}
std::vector<std::string> InotifyFileWatcher::Changes() { return {}; }

#endif

std::unique_ptr<IFileWatcher> CreateFileWatcher(const std::string& folder) {
    if (auto watcher = InotifyFileWatcher::Create(folder)) return watcher;
    return std::make_unique<PollingFileWatcher>(folder);
}

}  // namespace runtime
