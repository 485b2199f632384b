#pragma once

#include <string>

namespace Engine {

// Tags a settings asset type with the folder and name under which tooling creates it. Nothing
// reads it while the game runs; TemplateSettingsRegistry keeps the tags for tools.
class TemplateSettingsAttribute {
public:
    TemplateSettingsAttribute(std::string path, std::string name) : path(std::move(path)), name(std::move(name)) {}
    // The asset's folder.
    std::string path;
    // The asset's name.
    std::string name;
};

}  // namespace Engine
