// asset_format: writes the templates and data assets of an assets folder in the form the editor
// saves them, after checking that each file loads to the same content before and after.
#include <CLI/CLI.hpp>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <nlohmann/json.hpp>
#include <unordered_map>

#include "apps/integration/AppsLibrary.h"
#include "game/GameLibrary.h"
#include "runtime/app/CoreLibrary.h"
#include "runtime/assets/AssetWriter.h"
#include "runtime/assets/Assets.h"
#include "runtime/assets/FileSystem.h"
#include "runtime/assets/JsonWriter.h"
#include "runtime/assets/SceneLoader.h"
#include "runtime/assets/Template.h"
#include "runtime/assets/TypeRegistry.h"
#include "runtime/components/Component.h"
#include "runtime/scene/GameObject.h"

namespace {

using nlohmann::json;

// Names every object and component of a built tree by its place in it, so that two builds compare.
void Place(const runtime::GameObject& object, const std::string& at,
           std::unordered_map<const runtime::Object*, std::string>& places) {
    // Places read like paths: "root/0#1" is the second component of the root's first child.
    // Addresses differ from one build to the next, but these names stay equal as long as the tree
    // has the same shape.
    places[&object] = at;
    for (size_t i = 0; i < object.GetAllComponents().size(); ++i)
        places[object.GetAllComponents()[i].get()] = at + "#" + std::to_string(i);
    for (size_t i = 0; i < object.GetChildren().size(); ++i)
        Place(*object.GetChildren()[i], at + "/" + std::to_string(i), places);
}

// Turns a built tree into JSON that can be compared by value. Object references are written as
// their place names instead of pointers, so a reference that moves to another object of the tree
// shows up as a difference.
json Content(const runtime::GameObject& object, const std::unordered_map<const runtime::Object*, std::string>& places) {
    runtime::JsonWriter::RefNamer namer = [&places](const runtime::ObjectRefSlot& slot) -> std::optional<std::string> {
        auto it = places.find(slot.current.get());
        return it == places.end() ? std::optional<std::string>("outside") : it->second;
    };
    const runtime::Transform& t = object.GetTransform();
    json out = {{"name", object.GetName()},
                {"tag", object.GetTag()},
                {"layer", object.GetLayer()},
                {"active", object.ActiveSelf()},
                {"position", {t.GetLocalPosition().x, t.GetLocalPosition().y, t.GetLocalPosition().z}},
                {"rotation", {t.GetLocalRotation().x, t.GetLocalRotation().y, t.GetLocalRotation().z, t.GetLocalRotation().w}},
                {"scale", {t.GetLocalScale().x, t.GetLocalScale().y, t.GetLocalScale().z}}};
    // Components and children go into arrays in their own order, so a changed order counts as
    // changed content too.
    for (const auto& component : object.GetAllComponents()) {
        json fields;
        runtime::JsonWriter writer(fields, namer);
        writer.WriteFrom(*component);
        out["components"].push_back({{"type", runtime::TypeRegistry::Get().NameOf(*component)},
                                     {"enabled", component->IsEnabled()},
                                     {"fields", fields}});
    }
    for (const auto& child : object.GetChildren()) out["children"].push_back(Content(*child, places));
    return out;
}

// What a file loads to: the whole built tree of a template, or every field of a data asset.
json LoadedContent(const std::string& path) {
    // Dropping the loaded assets makes the next load read the file as it is now. Without this, the
    // comparison after writing could see the asset loaded before it.
    runtime::Assets::Clear();
    std::shared_ptr<runtime::Asset> asset = runtime::Assets::Load(path);
    // A template is built into live objects first, so the comparison covers what a scene would get
    // from it and not just the text of the file. Other assets are compared field by field.
    if (auto source = std::dynamic_pointer_cast<runtime::Template>(asset)) {
        auto root = runtime::SceneLoader::BuildTemplate(*source);
        std::unordered_map<const runtime::Object*, std::string> places;
        Place(*root, "root", places);
        return Content(*root, places);
    }
    json fields;
    runtime::JsonWriter writer(fields);
    writer.WriteFrom(*asset);
    return fields;
}

}  // namespace

int main(int argc, char** argv) {
    std::string assets;
    bool check = false;
    CLI::App cli{"asset_format: writes templates and data assets in the form the editor saves them."};
    cli.add_option("--assets", assets, "Assets folder (default: $ROPEGUARD_ASSETS or ./assets)")
        ->check(CLI::ExistingDirectory);
    cli.add_flag("--check", check, "Change nothing; list the files not in that form and fail if any");
    CLI11_PARSE(cli, argc, argv);
    if (!assets.empty()) runtime::FileSystem::SetAssetsRoot(assets);

    // The component and asset types of all three libraries are registered before the first file is
    // loaded, since loading and naming them goes through the type registry.
    runtime::RegisterCoreLibrary();
    apps::RegisterAppsLibrary();
    RegisterGameLibrary();

    namespace fs = std::filesystem;
    // The folder is empty when the assets root is an archive, which has no files to rewrite in
    // place. That ends the run with code 2, apart from the code 1 for refused or unformatted
    // files.
    const fs::path root = runtime::FileSystem::AssetFolder();
    if (root.empty()) {
        std::cerr << "asset_format: " << runtime::FileSystem::AssetsRoot() << " is an archive, not an assets folder\n";
        return 2;
    }
    std::vector<std::string> paths;
    for (const char* folder : {"templates", "data", "resources"}) {
        if (!fs::exists(root / folder)) continue;
        // Paths are kept relative to the assets root with forward slashes, the form in which the
        // asset calls below take them.
        for (const auto& entry : fs::recursive_directory_iterator(root / folder))
            if (entry.is_regular_file() && entry.path().extension() == ".json")
                paths.push_back(fs::relative(entry.path(), root).generic_string());
    }
    // Directory iteration has no fixed order; sorting gives the same output on each run.
    std::sort(paths.begin(), paths.end());

    int failed = 0;
    int changed = 0;
    for (const std::string& path : paths) {
        // Each file has its own try block, so one that fails to load or to write is counted and
        // the rest still get their turn.
        try {
            auto before = runtime::FileSystem::ReadAsset(path);
            runtime::Assets::Clear();
            std::string after = runtime::AssetWriter::FileText(path);
            // A file whose bytes already equal the written form is left untouched and does not
            // count as changed.
            if (before && *before == after) continue;
            ++changed;
            if (check) {
                std::cout << path << ": not in the written form\n";
                continue;
            }
            // This has to be read before WriteFile replaces the file, as it is the reference that
            // the new content is held against.
            json contentBefore = LoadedContent(path);
            std::string error;
            if (!runtime::AssetWriter::WriteFile(path, after, error)) throw std::runtime_error(error);
            json contentAfter = LoadedContent(path);
            // Equal content is the condition for keeping the new text. On a difference the
            // original bytes, still held in before, are written back and the file is reported as
            // refused.
            if (contentBefore != contentAfter) {
                runtime::AssetWriter::WriteFile(path, *before, error);
                throw std::runtime_error("loads to other content once written; left as it was");
            }
            std::cout << path << ": written\n";
        } catch (const std::exception& failure) {
            std::cout << path << ": " << failure.what() << "\n";
            ++failed;
        }
    }
    std::cout << paths.size() << " files, " << changed << (check ? " not in the written form" : " written") << ", "
              << failed << " refused\n";
    // A refused file gives 1 in either mode. Files that merely need rewriting give 1 only with
    // --check, so a normal run that rewrites ten files without a refusal ends with 0.
    return failed > 0 || (check && changed > 0) ? 1 : 0;
}
