/*
 * Turns loaded objects back into JSON text and puts such text on disk. Objects pass through an
 * OrderedJsonWriter, which collects their fields; Fields then drops those equal to a fresh
 * object's, while Describe keeps them behind the type name. FileText picks the template or data
 * asset form for a path. WriteFile takes finished text, knows nothing of assets and replaces the
 * file in one rename.
 */
#include "runtime/assets/AssetWriter.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <nlohmann/json.hpp>
#include <typeindex>
#include <unistd.h>
#include <unordered_map>

#include "runtime/assets/Asset.h"
#include "runtime/assets/Assets.h"
#include "runtime/assets/FileSystem.h"
#include "runtime/assets/JsonFormat.h"
#include "runtime/assets/Template.h"
#include "runtime/assets/TemplateDocument.h"
#include "runtime/assets/TypeRegistry.h"

namespace runtime {

using nlohmann::ordered_json;

namespace {

// The fields of a fresh object of a registered type; null for types the registry cannot make.
const ordered_json* Defaults(const Serializable& object) {
    // Filled once per type and kept for the whole run. References to unordered_map elements
    // survive later insertions, so the returned pointers stay valid.
    static std::unordered_map<std::type_index, ordered_json> s_Defaults;
    std::type_index type(typeid(object));
    if (auto it = s_Defaults.find(type); it != s_Defaults.end()) return &it->second;
    const TypeInfo* info = TypeRegistry::Get().Find(typeid(object));
    if (info == nullptr || !info->create) return nullptr;
    std::shared_ptr<Serializable> fresh = info->create();
    // A factory that yields another dynamic type would give the wrong baseline; null makes Fields
    // write everything instead.
    if (!fresh || std::type_index(typeid(*fresh)) != type) return nullptr;
    ordered_json fields = ordered_json::object();
    OrderedJsonWriter writer(fields);
    writer.WriteFrom(*fresh);
    return &s_Defaults.emplace(type, std::move(fields)).first->second;
}

}  // namespace

ordered_json AssetWriter::Fields(Serializable& object, const OrderedJsonWriter::RefNamer& namer) {
    ordered_json fields = ordered_json::object();
    OrderedJsonWriter writer(fields, namer);
    writer.WriteFrom(object);
    const ordered_json* defaults = Defaults(object);
    if (defaults == nullptr) return fields;
    ordered_json changed = ordered_json::object();
    for (auto it = fields.begin(); it != fields.end(); ++it) {
        auto fresh = defaults->find(it.key());
        // With fresh values {a: 1, b: 2}, an object holding {a: 1, b: 5} gives {b: 5}. A field the
        // fresh object did not write is kept.
        if (fresh != defaults->end() && *fresh == it.value()) continue;
        changed[it.key()] = it.value();
    }
    return changed;
}

ordered_json AssetWriter::Describe(Asset& asset) {
    ordered_json out = ordered_json::object();
    out["type"] = TypeRegistry::Get().NameOf(asset);
    ordered_json fields = ordered_json::object();
    OrderedJsonWriter writer(fields);
    writer.WriteFrom(asset);
    for (auto it = fields.begin(); it != fields.end(); ++it) out[it.key()] = it.value();
    return out;
}

std::string AssetWriter::Text(Asset& asset) { return JsonFormat::Print(Describe(asset)); }

std::string AssetWriter::FileText(const std::string& path) {
    // A data asset already cached is printed from memory, so edits made to its file since it was
    // loaded do not show.
    std::shared_ptr<Asset> asset = Assets::Load(path);
    if (std::dynamic_pointer_cast<Template>(asset)) return TemplateDocument::Load(path)->Text();
    return Text(*asset);
}

bool AssetWriter::WriteFile(const std::string& relativePath, const std::string& text, std::string& error) {
    namespace fs = std::filesystem;
    const std::string folder = FileSystem::AssetFolder();
    const std::string name = FileSystem::AssetName(relativePath);
    if (folder.empty()) {
        error = FileSystem::AssetsRoot() + ": the assets are packed; files are written into an assets folder only";
        return false;
    }
    if (name.empty()) {
        error = relativePath + ": not a path inside the assets folder";
        return false;
    }
    const fs::path target = fs::path(folder) / name;
    // Sits beside the target, `x.json.writing` for `x.json`, so the rename stays within one
    // folder.
    const fs::path temporary = target.string() + ".writing";
    auto fail = [&](const std::string& what) {
        error = target.string() + ": " + what;
        std::error_code ignored;
        // The temporary file may not exist yet, and a failed removal must not hide the first
        // error.
        fs::remove(temporary, ignored);
        return false;
    };
    std::error_code code;
    if (target.has_parent_path()) fs::create_directories(target.parent_path(), code);
    if (code) return fail("cannot make its folder: " + code.message());
    std::FILE* file = std::fopen(temporary.c_str(), "wb");
    if (file == nullptr) return fail(std::string("cannot write: ") + std::strerror(errno));
    bool written = std::fwrite(text.data(), 1, text.size(), file) == text.size() && std::fflush(file) == 0 &&
                   ::fsync(fileno(file)) == 0;
    // Saved before fclose, which may overwrite errno. The file is closed on both outcomes, and a
    // close error counts only when nothing failed earlier.
    int writeErrno = errno;
    if (std::fclose(file) != 0 && written) {
        written = false;
        writeErrno = errno;
    }
    if (!written) return fail(std::string("cannot write: ") + std::strerror(writeErrno));
    // Reached only with the text flushed, synced and closed, so a failure up to here leaves the
    // old file untouched.
    fs::rename(temporary, target, code);
    if (code) return fail("cannot replace the file: " + code.message());
    return true;
}

}  // namespace runtime
