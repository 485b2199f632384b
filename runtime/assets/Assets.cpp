/*
 * Turns asset paths into shared objects and keeps them in one process-wide cache. A load looks in
 * the cache first, then reads the file and hands it to a registered reader, to the JSON field
 * reader or to a template, depending on the extension and on whether a top-level "type" is
 * present. Templates named by fields during start-up may enter the cache unchecked; they are
 * queued and built afterwards, one a frame. Failures travel as LoadError, and each load that fails
 * takes back what it had cached. Resource lookups sit on top and turn those errors into null plus
 * a stored message.
 */
#include "runtime/assets/Assets.h"

#include <nlohmann/json.hpp>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "runtime/app/Application.h"
#include "runtime/assets/FileSystem.h"
#include "runtime/assets/JsonReader.h"
#include "runtime/assets/SceneLoader.h"
#include "runtime/assets/Template.h"
#include "runtime/assets/TypeRegistry.h"
#include "runtime/log/Log.h"
#include "runtime/scene/GameObject.h"

namespace runtime {

using nlohmann::json;

namespace {
struct AssetCache {
    // Keyed by the path text as the caller wrote it. A data asset appears here while its fields
    // are still being read, so an entry is not proof of a finished load.
    std::unordered_map<std::string, std::shared_ptr<Asset>> loaded;
    // Paths being read or built right now. A path that cannot be inserted a second time reveals a
    // cycle, so every way out of a load or check has to erase its own entry.
    std::unordered_set<std::string> loading;
    // Paths in the order they entered the cache, so that a refused load can take back the
    // assets cached while it ran.
    std::vector<std::string> order;
    // Templates named by fields during the start-up, checked once it is over.
    struct PutOffCheck {
        // Weak, so that waiting for a check does not keep a template alive that nobody holds any
        // more.
        std::weak_ptr<Template> source;
        // The field that named the template, kept because the error appears long after that field
        // was read.
        LoadContext namedAt;
    };
    std::vector<PutOffCheck> putOff;
    // True while a run of RunPutOffChecks is queued, so that many put-off templates share one
    // chain of runs.
    bool putOffScheduled = false;
};

AssetCache& Cache() {
    static AssetCache s_Cache;
    return s_Cache;
}

// A function-local static is built on first use, so a reader can be registered even from another
// file's static initialiser.
std::unordered_map<std::string, Assets::FileReader>& FileReaders() {
    static std::unordered_map<std::string, Assets::FileReader> s_Readers;
    return s_Readers;
}

// An asset is named after its file, without folder and extension.
void NameAfterPath(Asset& asset, const std::string& path) {
    asset.SetPath(path);
    size_t slash = path.find_last_of('/');
    std::string base = path.substr(slash == std::string::npos ? 0 : slash + 1);
    // Only the last dot counts: "models/rock.v2.glb" is named "rock.v2". Without a dot, rfind
    // gives npos and substr keeps the whole base name.
    asset.SetName(base.substr(0, base.rfind('.')));
}

const Assets::FileReader* ReaderFor(const std::string& path) {
    size_t slash = path.find_last_of('/');
    size_t dot = path.find_last_of('.');
    // A dot before the last slash belongs to a folder: "levels.v1/intro" has no extension and so
    // no reader.
    if (dot == std::string::npos || (slash != std::string::npos && dot < slash)) return nullptr;
    auto it = FileReaders().find(path.substr(dot));
    return it == FileReaders().end() ? nullptr : &it->second;
}

bool SafeRelativePath(const std::string& path) {
    if (path.empty() || path[0] == '/' || path.find('\\') != std::string::npos) return false;
    size_t start = 0;
    // The comparison includes the end of the text so that a trailing slash is seen: for "a/" the
    // second round starts at 2, finds an empty part and refuses the path.
    while (start <= path.size()) {
        size_t end = path.find('/', start);
        std::string part = path.substr(start, end == std::string::npos ? std::string::npos : end - start);
        if (part == ".." || part.empty()) return false;
        if (end == std::string::npos) break;
        start = end + 1;
    }
    return true;
}

// Callers fall back to defaults on a refused resource; the executable still reports it at exit.
std::string& LastRefusalText() {
    static std::string s_LastRefusal;
    return s_LastRefusal;
}

std::shared_ptr<Asset> LoadFresh(const std::string& path, bool putOffTemplateCheck) {
    LoadContext where{path, "", "", ""};
    if (!SafeRelativePath(path)) where.Fail("asset paths are relative to the assets folder, without '..'");
    auto text = FileSystem::ReadAsset(path);
    if (!text) where.Fail("file not found");
    // Readers are tried before JSON parsing, since their files may hold any bytes. The asset gets
    // its path and name before OnLoaded runs.
    if (const Assets::FileReader* reader = ReaderFor(path)) {
        std::shared_ptr<Asset> asset = (*reader)(path, *text);
        NameAfterPath(*asset, path);
        asset->OnLoaded();
        return asset;
    }
    json document = ParseJsonFile(*text, path);
    if (!document.is_object()) where.Fail("expected an object");
    AssetCache& cache = Cache();
    auto type = document.find("type");
    if (type == document.end()) {
        auto source = std::make_shared<Template>();
        source->SetPath(path);
        source->SetDescription(document);
        // A template is checked whole once, so that a bad one is refused when first named (or,
        // named by a field during the start-up, once the start-up is over).
        if (putOffTemplateCheck)
            source->SetCheckPending(true);
        else
            SceneLoader::BuildTemplate(*source);
        return source;
    }
    if (!type->is_string()) {
        where.field = "type";
        where.Fail("expected text");
    }
    where.component = type->get<std::string>();
    const TypeInfo* info = TypeRegistry::Get().Find(where.component);
    if (info == nullptr) where.Fail("unknown asset type");
    // The cast yields null when the registered type exists but does not derive from Asset, which
    // is reported apart from an unknown type.
    auto asset = std::dynamic_pointer_cast<Asset>(info->create());
    if (!asset) where.Fail("the type is not an asset");
    NameAfterPath(*asset, path);
    // Registered before its fields are read, so that assets naming each other resolve.
    cache.loaded[path] = asset;
    try {
        ReadSession session(path);
        JsonReader reader(document, session, where, {"type"});
        reader.ReadInto(*asset);
        // References left open during reading are settled once all fields are in, and OnLoaded
        // runs last so that it sees the completed object.
        session.ResolvePending();
        asset->OnLoaded();
    } catch (...) {
        // The entry made above must go, or the next load of this path would get the half-read
        // asset as a cache hit.
        cache.loaded.erase(path);
        throw;
    }
    return asset;
}

// Builds a template whose check was put off; a refused one leaves the cache.
void CheckPutOff(const std::shared_ptr<Asset>& asset, const std::string& path) {
    auto source = std::dynamic_pointer_cast<Template>(asset);
    // Does nothing for data assets and for templates no longer pending, so callers can pass any
    // cached asset.
    if (!source || !source->CheckPending()) return;
    AssetCache& cache = Cache();
    // If building this template leads back to it while it is still pending, the nested load
    // arrives here again and the second insert fails, instead of recursing without end.
    if (!cache.loading.insert(path).second) LoadContext{path, "", "", ""}.Fail("the template contains itself");
    try {
        SceneLoader::BuildTemplate(*source);
    } catch (...) {
        cache.loading.erase(path);
        cache.loaded.erase(path);
        throw;
    }
    cache.loading.erase(path);
}

// One put-off template a frame: the whole list at once (every level of the group) would make
// one frame of several hundred milliseconds on a phone.
void RunPutOffChecks() {
    AssetCache& cache = Cache();
    while (!cache.putOff.empty()) {
        AssetCache::PutOffCheck check = std::move(cache.putOff.front());
        cache.putOff.erase(cache.putOff.begin());
        auto source = check.source.lock();
        // Entries whose template is gone or no longer pending are skipped within the same frame;
        // only a real build ends the loop.
        if (!source || !source->CheckPending()) continue;
        try {
            CheckPutOff(source, source->GetPath());
        } catch (const LoadError& error) {
            std::string message = check.namedAt.Describe("asset '" + source->GetPath() + "' was refused: " + error.what());
            Log::Error(message);
            LastRefusalText() = message;
            // One refusal ends the whole queue, because the application is asked to quit anyway.
            cache.putOff.clear();
            cache.putOffScheduled = false;
            Application::Quit();
            return;
        }
        break;
    }
    // The flag is lowered only when the list is empty, so the next put-off template schedules a
    // new chain; otherwise this function queues itself again.
    if (cache.putOff.empty()) {
        cache.putOffScheduled = false;
        return;
    }
    Application::NextFrame(RunPutOffChecks);
}

std::shared_ptr<Asset> LoadCached(const std::string& path, bool putOffTemplateCheck) {
    AssetCache& cache = Cache();
    if (auto it = cache.loaded.find(path); it != cache.loaded.end()) {
        std::shared_ptr<Asset> cached = it->second;
        // The cached template may have been stored unchecked during start-up. A caller that wants
        // a checked one pays for the build here, and gets the LoadError if it fails.
        if (!putOffTemplateCheck) CheckPutOff(cached, path);
        return cached;
    }
    // Data assets that name each other are found in the cache above, as they register early. A
    // template registers only after its load, so meeting its path again here means a cycle.
    if (!cache.loading.insert(path).second) LoadContext{path, "", "", ""}.Fail("the template contains itself");
    // Marks where this load's own entries begin. With 5 paths in the list and two nested loads
    // finished, a failure erases entries 5 and 6 and cuts the list back to 5.
    const size_t mark = cache.order.size();
    std::shared_ptr<Asset> asset;
    try {
        asset = LoadFresh(path, putOffTemplateCheck);
    } catch (...) {
        cache.loading.erase(path);
        // Assets cached meanwhile may have been checked against this one while it was half read;
        // a template kept that way would fail later, when it is instantiated.
        for (size_t i = mark; i < cache.order.size(); ++i) cache.loaded.erase(cache.order[i]);
        cache.order.resize(mark);
        throw;
    }
    cache.loading.erase(path);
    // For a data asset this stores the same pointer again; templates and files from readers enter
    // the cache here.
    cache.loaded[path] = asset;
    cache.order.push_back(path);
    return asset;
}
}  // namespace

std::shared_ptr<Asset> Assets::Load(const std::string& path) { return LoadCached(path, false); }

std::shared_ptr<Asset> Assets::LoadReferenced(const std::string& path, const LoadContext& namedAt) {
    // Asked once, before loading, so that the load and the queueing below follow the same answer.
    const bool putOff = Application::StartupUnderWay();
    std::shared_ptr<Asset> asset = LoadCached(path, putOff);
    auto source = std::dynamic_pointer_cast<Template>(asset);
    if (!putOff || !source || !source->CheckPending()) return asset;
    AssetCache& cache = Cache();
    // Every field naming a pending template adds its own entry, so one template can be queued
    // several times.
    cache.putOff.push_back({source, namedAt});
    if (!cache.putOffScheduled) {
        cache.putOffScheduled = true;
        Application::AfterStartup(RunPutOffChecks);
    }
    return asset;
}

std::shared_ptr<Template> Assets::LoadTemplate(const std::string& path) {
    auto asset = Load(path);
    auto source = std::dynamic_pointer_cast<Template>(asset);
    if (!source) LoadContext{path, "", "", ""}.Fail("expected a template (an object description without \"type\")");
    return source;
}

void Assets::Reload(const std::string& path) {
    AssetCache& cache = Cache();
    auto cached = cache.loaded.find(path);
    if (cached == cache.loaded.end()) {
        Load(path);
        return;
    }
    // Held here before the entry is erased, so the old asset survives to be restored. With the
    // entry gone, Load has to read the file.
    std::shared_ptr<Asset> previous = cached->second;
    cache.loaded.erase(cached);
    std::shared_ptr<Asset> fresh;
    try {
        fresh = Load(path);
    } catch (...) {
        cache.loaded[path] = previous;
        throw;
    }
    auto previousTemplate = std::dynamic_pointer_cast<Template>(previous);
    auto freshTemplate = std::dynamic_pointer_cast<Template>(fresh);
    // The new template has passed its check in Load; only its description is kept, and the old
    // object returns to the cache. If either side is a data asset, the new object stays.
    if (previousTemplate && freshTemplate) {
        previousTemplate->SetDescription(freshTemplate->Description());
        cache.loaded[path] = previous;
    }
}

std::shared_ptr<Asset> Assets::LoadDetached(const std::string& path) {
    AssetCache& cache = Cache();
    std::shared_ptr<Asset> previous;
    if (auto cached = cache.loaded.find(path); cached != cache.loaded.end()) {
        previous = cached->second;
        cache.loaded.erase(cached);
    }
    std::shared_ptr<Asset> fresh;
    try {
        fresh = Load(path);
    } catch (...) {
        if (previous) cache.loaded[path] = previous;
        throw;
    }
    // Only this path's entry is put back or removed; other assets cached during the read remain.
    if (previous) {
        cache.loaded[path] = previous;
    } else {
        cache.loaded.erase(path);
    }
    return fresh;
}

bool Assets::IsLoaded(const std::string& path) { return Cache().loaded.count(path) > 0; }

void Assets::Add(const std::string& path, std::shared_ptr<Asset> asset) {
    // The asset must not be null. It gets a path but keeps its own name, and an entry already
    // under that path is replaced.
    asset->SetPath(path);
    Cache().loaded[path] = std::move(asset);
}

void Assets::RegisterFileType(const std::string& extension, FileReader reader) {
    // The key includes the dot, as ReaderFor looks up the text from the last dot on. Registering
    // an extension again replaces its reader.
    FileReaders()[extension] = std::move(reader);
}

// Registered readers and the last refusal text stay.
void Assets::Clear() {
    Cache().loaded.clear();
    Cache().loading.clear();
    Cache().order.clear();
    Cache().putOff.clear();
    Cache().putOffScheduled = false;
}

std::shared_ptr<Asset> Resources::Load(const std::string& name) {
    std::string path = "resources/" + name + ".json";
    try {
        // Tested before the existence check, which would report a name with ".." as merely absent
        // and return null without a message.
        if (!SafeRelativePath(path)) throw LoadError(path + ": resource names are plain names");
        if (!FileSystem::AssetExists(path)) return nullptr;
        return Assets::Load(path);
    } catch (const LoadError& error) {
        Log::Error(error.what());
        LastRefusalText() = error.what();
        return nullptr;
    }
}

const std::string& Resources::LastRefusal() { return LastRefusalText(); }

}  // namespace runtime
