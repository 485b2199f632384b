/*
 * Collects changed asset paths from a file watcher and takes them in as one batch. Poll adds new
 * paths to a pending list and Take test-loads every pending file; one failure keeps the whole list
 * and fills the error list, which the overlay draws. When all load, the asset cache is renewed,
 * the hooks run and the level restarts, in that order, so that both hooks and level see the new
 * assets.
 */
#include "runtime/editor/AssetReloader.h"

#include <imgui.h>

#include <algorithm>

#include "runtime/app/Engine.h"
#include "runtime/assets/Assets.h"
#include "runtime/assets/FileSystem.h"
#include "runtime/assets/LoadError.h"
#include "runtime/assets/SceneLoader.h"
#include "runtime/assets/Template.h"
#include "runtime/imgui/ImGuiLayer.h"
#include "runtime/log/Log.h"
#include "runtime/time/Time.h"

namespace runtime {

namespace {

enum class Kind { None, Scene, Asset };

Kind KindOf(const std::string& path) {
    if (path.size() < 5 || path.compare(path.size() - 5, 5, ".json") != 0) return Kind::None;
    if (path.rfind("scenes/", 0) == 0) return Kind::Scene;
    for (const char* folder : {"templates/", "data/", "resources/"})
        if (path.rfind(folder, 0) == 0) return Kind::Asset;
    return Kind::None;
}

}  // namespace

AssetReloader::AssetReloader(std::unique_ptr<IFileWatcher> watcher) : m_Watcher(std::move(watcher)) {}
AssetReloader::~AssetReloader() = default;

AssetReloader& AssetReloader::Install(Engine& engine, std::unique_ptr<IFileWatcher> watcher) {
    auto reloader = std::make_shared<AssetReloader>(std::move(watcher));
    AssetReloader& installed = *reloader;
    engine.AddSubsystem(reloader);
    // The overlay holds a plain reference, so it must not be drawn after the reloader is gone.
    if (auto* gui = engine.GetSubsystem<ImGuiLayer>()) gui->AddOverlay([&installed] { installed.DrawErrors(); });
    return installed;
}

void AssetReloader::EndFrame() {
    double now = Time::UnscaledTimeAsDouble();
    if (now < m_NextLook) return;
    // Counted from now and not from the last due time, so a long frame is followed by one look,
    // not several to catch up.
    m_NextLook = now + kInterval;
    Poll();
}

void AssetReloader::Poll() {
    if (!m_Watcher) return;
    std::vector<std::string> changed;
    for (std::string& path : m_Watcher->Changes())
        if (KindOf(path) != Kind::None) changed.push_back(std::move(path));
    // Without a new change nothing is tried again. Files refused earlier stay in m_Pending and are
    // checked once more together with the next change, so correcting one file lets the others in
    // as well.
    if (changed.empty()) return;
    for (std::string& path : changed)
        if (std::find(m_Pending.begin(), m_Pending.end(), path) == m_Pending.end()) m_Pending.push_back(std::move(path));
    Take(m_Pending);
}

void AssetReloader::Take(const std::vector<std::string>& paths) {
    // Every changed file is checked before any is taken in, so a refused one changes nothing.
    std::vector<std::string> errors;
    std::vector<std::string> present;
    bool dataChanged = false;
    for (const std::string& path : paths) {
        try {
            if (!FileSystem::AssetExists(path)) continue;  // removed again: nothing to take in
            present.push_back(path);
            if (KindOf(path) == Kind::Scene) {
                auto text = FileSystem::ReadAsset(path);
                if (!text) LoadContext{path, "", "", ""}.Fail("cannot be read");
                // Loaded only to see whether it throws; the result is dropped, and the restart
                // reads the scene again.
                SceneLoader::LoadSceneText(*text, path);
                continue;
            }
            auto fresh = Assets::LoadDetached(path);
            // Anything that is not a Template counts as a data asset and leads to the full clear
            // below.
            if (!std::dynamic_pointer_cast<Template>(fresh)) dataChanged = true;
        } catch (const LoadError& error) {
            errors.push_back(error.what());
        }
    }
    if (!errors.empty()) {
        // Logged only when the messages differ from the last ones, so a retry that fails in the
        // same way does not repeat them.
        if (errors != m_Errors)
            for (const std::string& error : errors) Log::Error("Reload refused, the level goes on as it was: " + error);
        m_Errors = std::move(errors);
        return;
    }
    m_Errors.clear();
    // From Poll, paths is m_Pending itself and is empty after this; the steps below must use
    // present.
    m_Pending.clear();
    if (present.empty()) return;
    if (dataChanged) {
        // Data assets are shared by much that holds them; all are read afresh for the restart.
        Assets::Clear();
    } else {
        // Only templates get here. Those not loaded are left alone, and changed scenes are left to
        // the restart.
        for (const std::string& path : present)
            if (KindOf(path) == Kind::Asset && Assets::IsLoaded(path)) Assets::Reload(path);
    }
    for (auto& hook : m_AfterAssets) hook();
    ++m_Reloads;
    for (const std::string& path : present) Log::Info("Reloaded " + path);
    if (m_Restart) {
        m_Restart(present);
    } else if (Engine* engine = Engine::Current()) {
        engine->Scenes().ReloadActiveScene();
    }
}

void AssetReloader::DrawErrors() const {
    if (m_Errors.empty()) return;
    const ImGuiViewport* viewport = ImGui::GetMainViewport();
    ImGui::SetNextWindowPos(ImVec2(viewport->Pos.x + 8.f, viewport->Pos.y + 8.f));
    // The box leaves 8 pixels free on both sides; a height of 0 lets it fit its text.
    ImGui::SetNextWindowSize(ImVec2(viewport->Size.x - 16.f, 0.f));
    ImGui::SetNextWindowBgAlpha(0.85f);
    ImGui::Begin("##ReloadRefused", nullptr,
                 ImGuiWindowFlags_NoDecoration | ImGuiWindowFlags_NoMove | ImGuiWindowFlags_NoSavedSettings |
                     ImGuiWindowFlags_NoFocusOnAppearing | ImGuiWindowFlags_NoInputs | ImGuiWindowFlags_AlwaysAutoResize);
    ImGui::PushStyleColor(ImGuiCol_Text, ImVec4(1.f, 0.45f, 0.4f, 1.f));
    ImGui::TextUnformatted("Reload refused, the level goes on as it was:");
    // The message goes through "%s" so that a percent sign in it is not read as a format.
    for (const std::string& error : m_Errors) ImGui::TextWrapped("%s", error.c_str());
    ImGui::PopStyleColor();
    ImGui::End();
}

}  // namespace runtime
