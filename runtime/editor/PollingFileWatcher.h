#pragma once

#include <filesystem>
#include <string>
#include <unordered_map>
#include <vector>

#include "runtime/editor/FileWatcher.h"

namespace runtime {

// Finds written files by comparing modification times and sizes with the last scan.
class PollingFileWatcher final : public IFileWatcher {
public:
    explicit PollingFileWatcher(std::string folder);
    std::vector<std::string> Changes() override;

private:
    struct Stamp {
        std::filesystem::file_time_type time;
        std::uintmax_t size = 0;
        bool operator==(const Stamp& other) const { return time == other.time && size == other.size; }
    };
    std::unordered_map<std::string, Stamp> Scan() const;

    std::string m_Folder;
    std::unordered_map<std::string, Stamp> m_Known;
};

}  // namespace runtime
