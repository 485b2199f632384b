#pragma once

#include <string>

namespace Engine::Data {

// The save folder path, checked for existence once per process.
class FilesManager {
public:
    // The persistent data folder followed by "/data/"; the first call creates the folder.
    static std::string pathDirectory();

private:
    static bool m_HasDirectory;
};

}  // namespace Engine::Data
