/*
 * Wires the developer tools into the engine from the parsed options. A windowed run gets a lasting
 * inspector object, then a window or an edit index brings in the level editor, and last a file
 * watcher is set on the assets folder. The watcher's callbacks go through the editor when there is
 * one; otherwise they apply the tested level again.
 */
#include "game/editor/DeveloperTools.h"

#include <filesystem>

#include "game/editor/LevelEditor.h"
#include "game/gameplay/TestLevelOption.h"
#include "runtime/app/Engine.h"
#include "runtime/assets/FileSystem.h"
#include "runtime/editor/AssetReloader.h"
#include "runtime/imgui/DebugInspector.h"
#include "runtime/log/Log.h"
#include "runtime/scene/GameObject.h"
#include "runtime/scene/SceneManager.h"

namespace Main::Editor {

bool DeveloperTools::Install(runtime::Engine& engine, const DeveloperOptions& options, std::string& error) {
    LevelEditor* editor = nullptr;
    if (options.windowed) {
        // F1 opens the inspector in every scene, the samples and a new game's own too.
        auto tools = runtime::GameObject::Create("Developer Inspector");
        runtime::DontDestroyOnLoad(*tools);
        tools->AddComponent<runtime::DebugInspector>();
    }
    if (options.windowed || options.edit >= 0) {
        editor = &LevelEditor::Install(engine);
        // Set before Open, which replaces it with its own index: level 2 with edit 5 ends at 5.
        editor->SetTestLevel(options.level);
        // Winning scripts live beside the assets folder in the source tree (tests/levels).
        const std::string folder = runtime::FileSystem::AssetFolder();
        if (!options.executable.empty() && !folder.empty())
            editor->SetReplay(options.executable, (std::filesystem::path(folder) / ".." / "tests" / "levels").lexically_normal().string());
        if (options.edit >= 0 && !editor->Open(options.edit, error)) return false;
    }
    // Editing implies watching, so an edit index passes here even without the watch option.
    if (!options.watch && options.edit < 0) return true;
    const std::string folder = runtime::FileSystem::AssetFolder();
    if (folder.empty()) {
        // Packed assets do not change while the game runs.
        runtime::Log::Warning("Live reload watches an assets folder; " + runtime::FileSystem::AssetsRoot() +
                              " is packed, so changes are not picked up");
        // Packed assets are no failure: the game and the editor go on without reloading.
        return true;
    }
    auto& reloader = runtime::AssetReloader::Install(engine, runtime::CreateFileWatcher(folder));
    int level = options.level;
    // Captured by value, because the callback outlives this call.
    reloader.OnAssetsReloaded([editor, level] {
        if (editor != nullptr) {
            editor->AssetsReloaded();
        } else if (level >= 0) {
            std::string failure;
            if (!TestLevelOption::Apply(level, failure)) runtime::Log::Error(failure);
        }
    });
    if (editor != nullptr) reloader.SetRestart([editor](const std::vector<std::string>& paths) { editor->FilesReloaded(paths); });
    runtime::Log::Info("Watching " + folder + " for changed files");
    return true;
}

}  // namespace Main::Editor
