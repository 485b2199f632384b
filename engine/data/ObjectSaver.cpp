/*
 * Builds save file paths from a type and an id. The demangled type name, with its namespaces
 * joined by points, is followed by the id, checked, and only then joined to the prepared folder.
 */
#include "engine/data/ObjectSaver.h"

#include <cxxabi.h>

#include <cstdlib>
#include <memory>

#include "engine/data/SaveFileName.h"
#include "runtime/app/Application.h"
#include "runtime/save/SaveFiles.h"

namespace Engine::Data {

namespace {

std::string DataDirectory() {
    std::string root = runtime::Application::PersistentDataPath();
    while (root.size() > 1 && root.back() == '/') root.pop_back();
    return root + "/data/";
}

}  // namespace

std::string ObjectSaver::GetSavingPathDirectory() {
    std::string directory = DataDirectory();
    // A folder that cannot be made is logged once; the game goes on with its values in memory.
    runtime::SaveFiles::PrepareFolder(directory);
    return directory;
}

std::string ObjectSaver::GetSavingPathFile(const std::type_info& type, const std::string& savingId) {
    std::string name = TypeFullName(type) + savingId;
    // Covers the type name and the id together, and runs before the folder is prepared, so a
    // refused name throws without reaching storage.
    SaveFileName::Check(name);
    return GetSavingPathDirectory() + name + ".json";
}

std::string ObjectSaver::TypeFullName(const std::type_info& type) {
    int status = 0;
    // The demangler allocates its result with malloc, hence std::free as the deleter.
    std::unique_ptr<char, void (*)(void*)> demangled(
        abi::__cxa_demangle(type.name(), nullptr, nullptr, &status), std::free);
    // A failed demangling falls back to the raw type name.
    std::string name = status == 0 && demangled ? demangled.get() : type.name();
    std::string full;
    for (size_t i = 0; i < name.size(); ++i) {
        // Each "::" becomes one point and the extra step skips the second colon: "A::B" gives
        // "A.B". SaveFileName::Check refuses any colon left over.
        if (name[i] == ':' && i + 1 < name.size() && name[i + 1] == ':') {
            full += '.';
            ++i;
        } else {
            full += name[i];
        }
    }
    return full;
}

}  // namespace Engine::Data
