#pragma once

#include "runtime/assets/IAssetSource.h"

namespace runtime {

// Assets as files below a folder (development, tests, the editor).
class FolderAssetSource : public IAssetSource {
public:
    // Reads below root; the folder need not exist yet.
    explicit FolderAssetSource(std::string root);

    std::optional<std::string> Read(const std::string& relative) override;
    bool Exists(const std::string& relative) override;
    const std::string& Location() const override { return m_Root; }
    std::string Folder() const override { return m_Root; }
    // The file path of an asset.
    std::string PathOf(const std::string& relative) const;

private:
    std::string m_Root;
};

}  // namespace runtime
