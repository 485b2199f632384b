#pragma once

#include <string>

namespace Engine::Data {

// Checks the save file names that assets give, so that no save leaves the data folder.
class SaveFileName {
public:
    // Throws ArgumentNullException "The path file has a null value!." for an empty name and
    // ArgumentException for a name with a separator, "." or ".." (a name must stay inside the
    // data folder).
    static void Check(const std::string& fileName);
    // True for an empty name or one that stays inside the data folder.
    static bool IsEmptyOrPlain(const std::string& fileName);
    // Refuses an empty or unsafe file name (runtime::LoadError naming the field), so that a bad
    // asset is refused when it is loaded, naming its file, rather than at its first save.
    static void CheckLoaded(const std::string& fileName);
    // The message of a missing file name.
    static constexpr const char* kNullMessage = "The path file has a null value!.";
};

}  // namespace Engine::Data
