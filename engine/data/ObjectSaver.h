#pragma once

#include <string>
#include <typeinfo>

namespace Engine::Data {

// Paths of the save folder and of files named after a type and an id.
class ObjectSaver {
public:
    // The persistent data folder followed by "/data/", created when missing (a folder that cannot
    // be made is logged once and the path still returned: the game then keeps its saves in memory).
    static std::string GetSavingPathDirectory();
    // The save folder, the full name of TObject ("namespace.Name"), savingId and ".json".
    template <class TObject>
    static std::string GetSavingPathFile(const std::string& savingId) {
        return GetSavingPathFile(typeid(TObject), savingId);
    }
    // The same for a type given at run time.
    static std::string GetSavingPathFile(const std::type_info& type, const std::string& savingId);
    // The full name of a type: its namespaces and name joined by points.
    static std::string TypeFullName(const std::type_info& type);
};

}  // namespace Engine::Data
