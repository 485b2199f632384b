/*
 * Builds the save folder path, leaving folder preparation to ObjectSaver on the first call and
 * returning the same string without it afterwards.
 */
#include "engine/data/FilesManager.h"

#include "engine/data/ObjectSaver.h"
#include "runtime/app/Application.h"

namespace Engine::Data {

bool FilesManager::m_HasDirectory = false;

std::string FilesManager::pathDirectory() {
    if (!m_HasDirectory) {
        std::string directory = ObjectSaver::GetSavingPathDirectory();
        // Set after the call returns, so an exception there leaves the next call to try again.
        m_HasDirectory = true;
        return directory;
    }
    std::string root = runtime::Application::PersistentDataPath();
    while (root.size() > 1 && root.back() == '/') root.pop_back();
    return root + "/data/";
}

}  // namespace Engine::Data
