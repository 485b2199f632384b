#pragma once

#include <string>

#include "runtime/scene/Object.h"

namespace runtime {

// A data asset loaded from a file; its path (relative to the assets folder) is its identity.
class Asset : public Object {
public:
    // The asset's path relative to the assets folder, stable across runs.
    const std::string& GetPath() const { return m_Path; }
    // Sets the identity; done by the loader.
    void SetPath(std::string path) { m_Path = std::move(path); }
    // Called once after the asset's fields are loaded.
    virtual void OnLoaded() {}

private:
    std::string m_Path;
};

}  // namespace runtime
