#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "runtime/app/Subsystem.h"
#include "runtime/editor/FileWatcher.h"

namespace runtime {

class Engine;

// Live reload: takes in templates, scenes and data assets changed in the assets folder while the
// game runs, and restarts the current level with them. Changed files are checked whole before
// anything is taken in; while one of them is refused nothing is, the running level goes on as it
// was, and the refusal (file, object, component, field) is logged and shown on screen until the
// files load. Saved progress is not touched: data assets are read afresh and read their saved
// values from the save files.
class AssetReloader : public Subsystem {
public:
    explicit AssetReloader(std::unique_ptr<IFileWatcher> watcher);
    ~AssetReloader() override;

    // Adds a reloader watching the assets folder to an engine, with its on-screen message.
    static AssetReloader& Install(Engine& engine, std::unique_ptr<IFileWatcher> watcher);

    // Looks for changes a few times a second of real time.
    void EndFrame() override;
    // Takes in the changes found now.
    void Poll();

    // Why the changed files are refused; empty when the last change loaded.
    const std::vector<std::string>& Errors() const { return m_Errors; }
    // How many times changed files were taken in.
    int Reloads() const { return m_Reloads; }
    // Runs after data assets were read afresh and before the restart (settings made in code, such
    // as the level chosen on the command line, are made again there).
    void OnAssetsReloaded(std::function<void()> hook) { m_AfterAssets.push_back(std::move(hook)); }
    // Replaces the restart (default: load the active scene again); told the files taken in.
    void SetRestart(std::function<void(const std::vector<std::string>&)> restart) { m_Restart = std::move(restart); }
    // Draws the refusal at the top of the screen (the immediate-mode pass).
    void DrawErrors() const;

    // Seconds of real time between two looks at the folder.
    static constexpr double kInterval = 0.2;

private:
    void Take(const std::vector<std::string>& paths);

    std::unique_ptr<IFileWatcher> m_Watcher;
    std::vector<std::string> m_Pending;
    std::vector<std::string> m_Errors;
    std::vector<std::function<void()>> m_AfterAssets;
    std::function<void(const std::vector<std::string>&)> m_Restart;
    double m_NextLook = 0.0;
    int m_Reloads = 0;
};

}  // namespace runtime
