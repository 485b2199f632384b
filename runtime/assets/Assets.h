#pragma once

#include <functional>
#include <memory>
#include <string>

#include "runtime/assets/Asset.h"
#include "runtime/assets/LoadError.h"

namespace runtime {

class Template;

// Loads data assets and templates by path (relative to the assets folder) and keeps them for the
// application's lifetime. A file with a top-level "type" is a data asset of that type; any other
// object file is a template (an object tree).
class Assets {
public:
    // The asset at a path; throws LoadError naming file, object, component and field.
    static std::shared_ptr<Asset> Load(const std::string& path);
    // The asset at a path as T; throws LoadError when it is of another type.
    template <class T>
    static std::shared_ptr<T> Load(const std::string& path) {
        auto asset = Load(path);
        auto typed = std::dynamic_pointer_cast<T>(asset);
        if (!typed) LoadContext{path, "", "", ""}.Fail("the asset is not of the expected type");
        return typed;
    }
    // The asset a field names, for a field at `namedAt`. While the engine's start-up is under way a
    // template named this way is read but its check (a full build) is put off until the start-up
    // is over, or until it is first built, so that a long list of levels does not hold up the
    // first frame. A template that fails the put-off check is logged with `namedAt`, kept in
    // Resources::LastRefusal, and the application is asked to quit. Throws LoadError otherwise.
    static std::shared_ptr<Asset> LoadReferenced(const std::string& path, const LoadContext& namedAt);
    // The template at a path.
    static std::shared_ptr<Template> LoadTemplate(const std::string& path);
    // Reads a changed file again. A template keeps its identity: its description is replaced in
    // place, so every holder builds the new one. A data asset is read into a new object that takes
    // the old one's place in the cache. On LoadError the cached asset stays as it was.
    static void Reload(const std::string& path);
    // Reads a file into a fresh asset that is not kept (to check a changed file before Reload);
    // the cache keeps what it had for that path. Throws LoadError.
    static std::shared_ptr<Asset> LoadDetached(const std::string& path);
    // True when an asset of that path is cached.
    static bool IsLoaded(const std::string& path);
    // Adds an asset made in code under a path (tests and tools).
    static void Add(const std::string& path, std::shared_ptr<Asset> asset);
    // Forgets every cached asset (a fresh application in tests).
    static void Clear();
    // Reads the bytes of a file into an asset; throws LoadError naming the file and the reason.
    using FileReader = std::function<std::shared_ptr<Asset>(const std::string& path, const std::string& bytes)>;
    // Files whose path ends with the extension (".glb") are read by the reader instead of as JSON.
    static void RegisterFileType(const std::string& extension, FileReader reader);
};

// Loads assets by name from assets/resources/<name>.json.
class Resources {
public:
    // The resource of that name, or null (with an error line) when missing or refused.
    static std::shared_ptr<Asset> Load(const std::string& name);
    // The resource as T, or null.
    template <class T>
    static std::shared_ptr<T> Load(const std::string& name) {
        return std::dynamic_pointer_cast<T>(Load(name));
    }
    // The message of the last resource refused, or of a template refused by a put-off check; or empty.
    static const std::string& LastRefusal();
};

}  // namespace runtime
