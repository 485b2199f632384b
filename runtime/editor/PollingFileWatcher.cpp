/*
 * Finds written files by scanning the whole tree and comparing each file's time and size with the
 * previous scan. The constructor's scan is the baseline, so files already there are not reported,
 * and each Changes call makes its own scan the next baseline.
 */
#include "runtime/editor/PollingFileWatcher.h"

#include <algorithm>

namespace runtime {

PollingFileWatcher::PollingFileWatcher(std::string folder) : m_Folder(std::move(folder)) { m_Known = Scan(); }

std::unordered_map<std::string, PollingFileWatcher::Stamp> PollingFileWatcher::Scan() const {
    namespace fs = std::filesystem;
    std::unordered_map<std::string, Stamp> stamps;
    std::error_code code;
    fs::recursive_directory_iterator it(m_Folder, fs::directory_options::skip_permission_denied, code);
    for (; !code && it != fs::recursive_directory_iterator(); it.increment(code)) {
        std::error_code ignored;
        if (!it->is_regular_file(ignored)) continue;
        Stamp stamp{it->last_write_time(ignored), it->file_size(ignored)};
        stamps[fs::relative(it->path(), m_Folder, ignored).generic_string()] = stamp;
    }
    return stamps;
}

std::vector<std::string> PollingFileWatcher::Changes() {
    std::unordered_map<std::string, Stamp> now = Scan();
    std::vector<std::string> changed;
    for (const auto& [path, stamp] : now) {
        auto known = m_Known.find(path);
        // A path without a known stamp is new. Deleted files are missing from the new scan and so
        // go unreported.
        if (known == m_Known.end() || !(known->second == stamp)) changed.push_back(path);
    }
    // The map has no fixed order; sorting makes the result repeatable.
    std::sort(changed.begin(), changed.end());
    m_Known = std::move(now);
    return changed;
}

}  // namespace runtime
