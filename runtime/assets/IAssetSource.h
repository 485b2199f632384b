#pragma once

#include <optional>
#include <string>

namespace runtime {

// Where the game's assets are read from: a folder, an archive, or the application package.
// Names are relative to the assets root, '/' between folders, without empty, "." or ".." parts
// (FileSystem hands them over in that form).
class IAssetSource {
public:
    virtual ~IAssetSource() = default;
    // The whole contents of an asset; nothing when it is missing or cannot be read.
    virtual std::optional<std::string> Read(const std::string& relative) = 0;
    // True when the asset exists.
    virtual bool Exists(const std::string& relative) = 0;
    // Where the assets come from, for messages (a folder or archive path).
    virtual const std::string& Location() const = 0;
    // The folder the assets are files in; empty when they are packed (nothing to watch on disk).
    virtual std::string Folder() const { return {}; }
};

}  // namespace runtime
