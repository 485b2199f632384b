/*
 * Serves assets straight from disk by joining each name to the root; nothing is cached, so a
 * changed file shows at the next read.
 */
#include "runtime/assets/FolderAssetSource.h"

#include <sys/stat.h>

#include "runtime/assets/FileSystem.h"

namespace runtime {

FolderAssetSource::FolderAssetSource(std::string root) : m_Root(std::move(root)) {}

std::string FolderAssetSource::PathOf(const std::string& relative) const {
    if (m_Root.empty()) return relative;
    return m_Root.back() == '/' ? m_Root + relative : m_Root + "/" + relative;
}

std::optional<std::string> FolderAssetSource::Read(const std::string& relative) {
    return FileSystem::ReadText(PathOf(relative));
}

bool FolderAssetSource::Exists(const std::string& relative) {
    struct stat info {};
    // Only regular files count, so the name of a folder is reported as missing.
    return ::stat(PathOf(relative).c_str(), &info) == 0 && S_ISREG(info.st_mode);
}

}  // namespace runtime
