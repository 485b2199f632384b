#include "game/editor/DeveloperTools.h"

#include "game/editor/LevelEditor.h"
#include "game/gameplay/TestLevelOption.h"
#include "runtime/app/Engine.h"
#include "runtime/assets/FileSystem.h"
#include "runtime/editor/AssetReloader.h"
#include "runtime/log/Log.h"

namespace Main::Editor {

bool DeveloperTools::Install(runtime::Engine& engine, const DeveloperOptions& options, std::string& error) {
    LevelEditor* editor = nullptr;
    if (options.windowed || options.edit >= 0) {
        editor = &LevelEditor::Install(engine);
        editor->SetTestLevel(options.level);
        if (options.edit >= 0 && !editor->Open(options.edit, error)) return false;
    }
    if (!options.watch && options.edit < 0) return true;
    auto& reloader = runtime::AssetReloader::Install(engine, runtime::CreateFileWatcher(runtime::FileSystem::AssetsRoot()));
    int level = options.level;
    reloader.OnAssetsReloaded([editor, level] {
        if (editor != nullptr) {
            editor->AssetsReloaded();
        } else if (level >= 0) {
            std::string failure;
            if (!TestLevelOption::Apply(level, failure)) runtime::Log::Error(failure);
        }
    });
    if (editor != nullptr) reloader.SetRestart([editor](const std::vector<std::string>& paths) { editor->FilesReloaded(paths); });
    runtime::Log::Info("Watching " + runtime::FileSystem::AssetsRoot() + " for changed files");
    return true;
}

}  // namespace Main::Editor
