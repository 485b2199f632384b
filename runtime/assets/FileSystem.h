#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace runtime {

class IAssetSource;

// The one file layer assets are read through: a folder, a zip archive, or on Android the
// application package. Every loader parses what this returns, whichever source holds the file.
class FileSystem {
public:
    // Reads assets from a folder, or from a zip archive when the path names a file; false with a
    // message naming the path and the reason when neither works. The archive is opened once here.
    static bool OpenAssets(const std::string& path, std::string& error);
    // Reads assets from a folder or an archive as OpenAssets does; a path that cannot be opened
    // is taken as a folder (that may not exist yet), after logging why.
    static void SetAssetsRoot(std::string root);
    // Where a desktop executable looks for its assets when none are named, in order: an assets
    // folder beside it, the install layout (../share/ropeguard/assets), the working folder, then
    // sourceAssets (the tree it was built from; empty for none).
    static std::vector<std::string> DefaultAssetPlaces(const std::string& executable, const std::string& sourceAssets);
    // The running executable's path (empty when the system does not say).
    static std::string ExecutablePath();
    // Replaces the asset source.
    static void SetAssetSource(std::shared_ptr<IAssetSource> source);
    // The current asset source; made on first use from $ROPEGUARD_ASSETS or "assets" (the
    // application package on Android).
    static IAssetSource& Assets();
    // Where the assets come from: the folder or archive path.
    static const std::string& AssetsRoot();
    // The folder the assets are files in; empty when they come packed.
    static std::string AssetFolder();
    // Where an asset lives, for messages: its file path, or the archive path and its name.
    static std::string AssetPath(const std::string& relative);
    // Reads a whole file of the file system; nothing when it cannot be opened.
    static std::optional<std::string> ReadText(const std::string& path);
    // An asset path in the form the sources take: empty and "." parts dropped; empty when it has
    // a ".." part (assets never lie outside the assets root).
    static std::string AssetName(const std::string& relative);
    // Reads an asset by its relative path.
    static std::optional<std::string> ReadAsset(const std::string& relative);
    // True when the asset exists.
    static bool AssetExists(const std::string& relative);
};

}  // namespace runtime
