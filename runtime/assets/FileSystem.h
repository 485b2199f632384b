#pragma once

#include <optional>
#include <string>

namespace runtime {

// The one file layer assets are read through, so that packaged assets (Android) work too.
class FileSystem {
public:
    // Sets the folder asset paths are relative to.
    static void SetAssetsRoot(std::string root);
    // The folder asset paths are relative to.
    static const std::string& AssetsRoot();
    // Full path of an asset path.
    static std::string AssetPath(const std::string& relative);
    // Reads a whole file; nothing when it cannot be opened.
    static std::optional<std::string> ReadText(const std::string& path);
    // Reads an asset by its relative path.
    static std::optional<std::string> ReadAsset(const std::string& relative);
    // True when the asset exists.
    static bool AssetExists(const std::string& relative);
};

}  // namespace runtime
