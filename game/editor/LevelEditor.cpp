/*
 * Edits a level template while a live copy of it stands in the scene, switching between the modes
 * Off, Editing and Playing. Edits go to the document in m_Model; AfterUpdate sees that its
 * revision differs from the shown one, puts the new text into the loaded template and reloads the
 * scene. SceneLoaded then prepares the fresh copy, which runs a few frames before time is stopped.
 * Draw fills m_Panels in order, and HandleView needs them to tell clicks on panels from clicks on
 * the level. Saving also queues a check of the reloaded level, and the check starts a replay.
 * Document nodes and live objects are matched by child positions, so both trees must keep the same
 * order.
 */
#include "game/editor/LevelEditor.h"

#include <imgui.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <nlohmann/json.hpp>

#include "engine/di/DIContainer.h"
#include "game/checker/LevelChecker.h"
#include "game/editor/LevelPalette.h"
#include "game/editor/WinReplay.h"
#include "game/gameplay/TestLevelOption.h"
#include "game/gameplay/main/Enemy.h"
#include "game/level/ILevelsData.h"
#include "game/level/Level.h"
#include "game/level/LevelsContainer.h"
#include "runtime/app/Application.h"
#include "runtime/app/Engine.h"
#include "runtime/assets/AssetWriter.h"
#include "runtime/assets/Assets.h"
#include "runtime/assets/FileSystem.h"
#include "runtime/assets/LoadError.h"
#include "runtime/assets/Template.h"
#include "runtime/assets/TemplateDocument.h"
#include "runtime/assets/TypeRegistry.h"
#include "runtime/editor/EditorModel.h"
#include "runtime/imgui/ImGuiLayer.h"
#include "runtime/input/Input.h"
#include "runtime/log/Log.h"
#include "runtime/physics/Physics.h"
#include "runtime/render/Camera.h"
#include "runtime/scene/GameObject.h"
#include "runtime/time/Time.h"
#include "runtime/ui/Canvas.h"

namespace Main::Editor {

using runtime::GameObject;
using runtime::Input;
namespace Keys = runtime::Keys;

namespace {

// Does not own the editor: the engine holds it as a subsystem. The destructor clears this only
// when it still points to the editor being destroyed, so a newer one stays current.
LevelEditor* s_Current = nullptr;

// Frames a freshly loaded level runs before it is checked and held still (its navigation mesh is
// built on the first, ropes settle after), as the level checker's own runs do.
constexpr int kSettleFrames = 3;
// Pixels around a node's origin that pick it, and the radius of the drag ring.
constexpr float kPickRadius = 14.f;
// HandleView takes a press up to 6 pixels outside this radius, 28 in all, so the drawn line itself
// can be grabbed.
constexpr float kRingRadius = 22.f;
// The grid steps the Snap menu offers, and how many lines the grid draws to each side.
constexpr float kSnapSteps[] = {0.25f, 0.5f, 1.f, 2.f};
// 20 to each side plus the middle one makes 41 lines per direction; with a step of 0.5 the grid
// reaches 10 units from its centre.
constexpr int kGridHalfLines = 20;
// Degrees Q and E turn the selected object by.
constexpr float kTurnStep = 15.f;
const ImU32 kGridColour = IM_COL32(255, 255, 255, 70);

const ImU32 kRingColour = IM_COL32(255, 210, 40, 255);

// Rounds x and z to the nearest multiple of step and leaves the height alone, so snapping does not
// lift or sink an object. With step 0.5, x = 1.3 gives 2.6 steps, rounded to 3, so 1.5. The step
// is a divisor and must not be zero.
glm::vec3 SnapTo(glm::vec3 point, float step) {
    point.x = std::round(point.x / step) * step;
    point.z = std::round(point.z / step) * step;
    return point;
}

bool CtrlHeld() { return Input::GetKey(Keys::LeftCtrl) || Input::GetKey(Keys::RightCtrl); }
bool ShiftHeld() { return Input::GetKey(Keys::LeftShift) || Input::GetKey(Keys::RightShift); }

// Where a ray meets the horizontal plane at a height; nothing when it runs parallel or away.
std::optional<glm::vec3> OnPlane(const runtime::Ray& ray, float height) {
    // With unit length, the test below measures the slope of the ray alone, and distance comes out
    // in world units.
    glm::vec3 direction = glm::normalize(ray.direction);
    if (std::fabs(direction.y) < 1e-4f) return std::nullopt;
    // From a height of 10 with direction.y = -0.5, the plane at 0 is (0 - 10) / -0.5 = 20 units
    // along the ray. A negative result means the plane lies behind the origin.
    float distance = (height - ray.origin.y) / direction.y;
    if (distance <= 0.f) return std::nullopt;
    return ray.origin + direction * distance;
}

// Visits a node before its children, depth first. A template instance is visited but not entered,
// because its parts belong to another template and are not edited here.
void ForEachNode(runtime::TemplateDocument& document, GameObject& node, const std::function<void(GameObject&)>& visit) {
    visit(node);
    if (!document.TemplateOf(node).empty()) return;
    // Iterates over a copy of the child list, so a visit that adds or removes children does not
    // upset the loop.
    for (const auto& child : std::vector(node.GetChildren()))
        if (!child->IsDestroyed()) ForEachNode(document, *child, visit);
}

// Where the panels first open: beside the view on wide screens, below it on tall ones.
struct PanelLayout {
    ImVec2 objectsAt, objectsSize, inspectorAt, inspectorSize, checkAt, checkSize;
};

// Computes default places in pixels; top is the lower edge of the toolbar. The callers apply them
// with FirstUseEver, so panels the user has moved or resized stay where they were put.
PanelLayout Layout(float top) {
    const float width = static_cast<float>(runtime::Screen::Width());
    const float height = static_cast<float>(runtime::Screen::Height());
    PanelLayout layout;
    if (width >= height) {
        // Panels take a share of the width up to a limit: at 1000 pixels the side panel is 220 and
        // the inspector 280, while at 1920 both stop at their limits of 300 and 380.
        float side = std::min(300.f, width * 0.22f);
        float inspector = std::min(380.f, width * 0.28f);
        layout.objectsAt = ImVec2(0.f, top);
        layout.objectsSize = ImVec2(side, (height - top) * 0.6f);
        layout.inspectorAt = ImVec2(width - inspector, top);
        layout.inspectorSize = ImVec2(inspector, (height - top) * 0.7f);
        // The objects panel ends at 60% of the free height and this one starts at 62%, which
        // leaves a small gap between them.
        layout.checkAt = ImVec2(0.f, top + (height - top) * 0.62f);
        layout.checkSize = ImVec2(std::min(560.f, width * 0.4f), (height - top) * 0.3f);
    } else {
        // On a 1080x2400 screen the lower panels start at 1392. The check panel starts 288 above
        // that, at 1104, and is 264 high, so it ends at 1368, just clear of them.
        float below = height * 0.58f;
        float split = width * 0.42f;
        layout.objectsAt = ImVec2(0.f, below);
        layout.objectsSize = ImVec2(split, height - below);
        layout.inspectorAt = ImVec2(split, below);
        layout.inspectorSize = ImVec2(width - split, height - below);
        layout.checkAt = ImVec2(0.f, below - height * 0.12f);
        layout.checkSize = ImVec2(width, height * 0.11f);
    }
    return layout;
}

}  // namespace

LevelEditor::LevelEditor() = default;

// The log subscription holds a pointer to this editor and has to end with it. Shuffling of enemies
// is a setting shared by the whole game, so it is switched back on here.
LevelEditor::~LevelEditor() {
    if (m_LogToken != 0) runtime::Log::Unsubscribe(m_LogToken);
    if (s_Current == this) s_Current = nullptr;
    main::Enemy::ShuffleStartPlaces(true);
}

LevelEditor& LevelEditor::Install(runtime::Engine& engine) {
    auto editor = std::make_shared<LevelEditor>();
    // Refers to the editor object itself, not to the local shared pointer, so the overlay callback
    // can go on using it after this function returns.
    LevelEditor& installed = *editor;
    engine.AddSubsystem(editor);
    // Without an ImGui layer the editor is still installed and usable through its methods, but
    // draws nothing.
    if (auto* gui = engine.GetSubsystem<runtime::ImGuiLayer>())
        installed.m_Overlay = gui->AddOverlay([&installed] { installed.Draw(); });
    s_Current = &installed;
    return installed;
}

LevelEditor* LevelEditor::Current() { return s_Current; }

// Sends one message to both the check panel and the log; the flag decides only the log's severity.
void LevelEditor::Report(const std::string& message, bool error) {
    m_Messages.push_back(message);
    if (error) {
        runtime::Log::Error(message);
    } else {
        runtime::Log::Warning(message);
    }
}

// A negative index means that no test level was chosen, and the game's own choice of level stays.
void LevelEditor::ApplyTestLevel() {
    if (m_TestLevel < 0) return;
    std::string error;
    if (!TestLevelOption::Apply(m_TestLevel, error)) runtime::Log::Error(error);
}

// Loads and validates into locals first and changes the editor's members after the last step that
// can fail. A failed open therefore leaves the level being edited, its model and the mode as they
// were.
bool LevelEditor::Open(int index, std::string& error) {
    std::unique_ptr<runtime::EditorModel> model;
    try {
        auto container = runtime::Assets::Load<Level::LevelsContainer>(TestLevelOption::kContainerPath);
        int total = container->levelsGroup.empty() ? 0 : container->levelsGroup.front().totalLevels();
        // Indices start at 0: in a group of 12 levels, 11 is the last one accepted and 12 is
        // refused.
        if (index < 0 || index >= total) {
            error = "--edit " + std::to_string(index) + ": the level group has " + std::to_string(total) +
                    " levels (0 to " + std::to_string(total - 1) + ")";
            return false;
        }
        auto source = container->levelsGroup.front().GetLevelTemplate(index);
        // Thrown so that a missing template leaves by the same catch as a file that cannot be
        // loaded.
        if (!source) throw runtime::LoadError("level " + std::to_string(index) + " has no template");
        model = runtime::EditorModel::Open(source->GetPath());
    } catch (const runtime::LoadError& failure) {
        error = failure.what();
        return false;
    }
    if (!TestLevelOption::Apply(index, error)) return false;
    m_Model = std::move(model);
    m_Path = m_Model->Document().Path();
    m_LevelIndex = index;
    m_TestLevel = index;
    // The mode has to change before the scene reloads: SceneLoaded prepares the level only in
    // Editing, and the enemies' start places depend on it.
    SetMode(Mode::Editing);
    // Lets SceneLoaded aim the camera once at the newly opened level. Later reloads caused by
    // edits leave the view where the user put it.
    m_Framed = false;
    m_Messages.clear();
    runtime::Log::Info("Editing level " + std::to_string(index) + " (" + m_Path + ")");
    // The text goes into the loaded template first, since the reload requested next builds the
    // live copy from that template.
    ShowEdited();
    RequestView();
    return true;
}

// The one place that assigns the mode, which keeps the shuffle setting in step with it. Call it
// before reloading the scene, so that the enemies created by the reload follow the new mode.
void LevelEditor::SetMode(Mode mode) {
    m_Mode = mode;
    // Enemies stand at their saved places while edited; play shuffles them as the game does.
    main::Enemy::ShuffleStartPlaces(mode != Mode::Editing);
}

// Leaves the editor without asking and drops unsaved edits; RequestClose is the way in that asks
// first. Does nothing when the editor is already off.
void LevelEditor::Close() {
    m_ClosePending = false;
    if (m_Mode == Mode::Off) return;
    // What the game plays again is the level's file, not the unsaved edits.
    if (m_Model && m_Model->Dirty()) {
        // ShowEdited has put the edited text into the loaded template, so the file has to be read
        // again. A failure is logged and does not stop the closing.
        try {
            runtime::Assets::Reload(m_Path);
        } catch (const runtime::LoadError& error) {
            runtime::Log::Error(error.what());
        }
    }
    SetMode(Mode::Off);
    m_Model.reset();
    m_Dragging = false;
    // Editing holds time at 0; without this the game would come back frozen.
    runtime::Time::SetTimeScale(1.f);
    if (runtime::Engine* engine = runtime::Engine::Current(); engine && engine->Scenes().ActiveScene())
        engine->Scenes().ReloadActiveScene();
}

// Starts the game on the edited text without writing the file. The model is kept, so BackToEditor
// returns to the same edits.
void LevelEditor::Play() {
    if (m_Mode != Mode::Editing) return;
    // Records changes that are not yet a step of their own before the text is taken for play.
    m_Model->Commit("Change");
    ShowEdited();
    // Set before the reload below, so the enemies are shuffled and SceneLoaded leaves the game's
    // screens switched on.
    SetMode(Mode::Playing);
    m_Dragging = false;
    runtime::Time::SetTimeScale(1.f);
    runtime::Log::Info("Playing the edited level " + std::to_string(m_LevelIndex));
    if (runtime::Engine* engine = runtime::Engine::Current(); engine && engine->Scenes().ActiveScene())
        engine->Scenes().ReloadActiveScene();
}

// Throws away the played scene and builds a fresh one from the document, so what happened during
// play does not get into the level.
void LevelEditor::BackToEditor() {
    if (m_Mode != Mode::Playing) return;
    SetMode(Mode::Editing);
    ShowEdited();
    RequestView();
}

// Replaces the description of the loaded template with the document's current text. It does not
// touch the scene; the objects change at the next reload, which callers ask for separately.
void LevelEditor::ShowEdited() {
    if (!m_Model) return;
    try {
        runtime::Assets::LoadTemplate(m_Path)->SetDescription(nlohmann::json::parse(m_Model->Text()));
    } catch (const std::exception& error) {
        Report(error.what(), true);
    }
    // Recorded after a failure too. Otherwise AfterUpdate would find the revisions different on
    // every frame, and reload and report the same error again and again.
    m_ShownRevision = m_Model->Revision();
}

// Reloads the scene so that it is rebuilt from the loaded template. Time has to run again first,
// because the level was held at scale 0 and needs its settling frames.
void LevelEditor::RequestView() {
    runtime::Engine* engine = runtime::Engine::Current();
    if (engine == nullptr || engine->Scenes().ActiveScene() == nullptr) return;
    runtime::Time::SetTimeScale(1.f);
    engine->Scenes().ReloadActiveScene();
}

// Writes the document, then asks for a fresh view and queues the check, which AfterUpdate runs
// once the level has settled. True means the file was written, even when the model lists problems
// that were left out of it.
bool LevelEditor::Save() {
    if (!m_Model) return false;
    std::string error;
    if (!m_Model->Save(error)) {
        Report("Not saved: " + error, true);
        return false;
    }
    // Cleared only after a successful write, so the panel then shows what belongs to this save
    // alone.
    m_Messages.clear();
    for (const std::string& problem : m_Model->Problems()) Report("Saved without: " + problem, false);
    runtime::Log::Info("Saved " + m_Path);
    ShowEdited();
    // The check looks at the saved level freshly loaded, with what its load logs.
    m_CheckPending = true;
    m_LoadErrors.clear();
    // Subscribed at the first save and kept until the destructor. The pending flag inside limits
    // what is collected to the time between a save and its check.
    if (m_LogToken == 0)
        m_LogToken = runtime::Log::Subscribe([this](const std::string& text, const std::string&, runtime::LogKind kind) {
            if (m_CheckPending && (kind == runtime::LogKind::Error || kind == runtime::LogKind::Exception))
                m_LoadErrors.push_back(text);
        });
    RequestView();
    return true;
}

// Called by AfterUpdate on the last settling frame after a save. Errors logged by the load come
// first in the list, then the checker's findings, and the replay starts whether or not there were
// any.
void LevelEditor::RunCheck() {
    // Cleared first, so errors logged while the checker runs are not collected as load errors.
    m_CheckPending = false;
    std::vector<std::string> problems = m_LoadErrors;
    for (std::string& problem : Checker::LevelChecker::Check()) problems.push_back(std::move(problem));
    m_LoadErrors.clear();
    if (problems.empty()) {
        m_Messages.push_back("Level check: ok");
        runtime::Log::Info("Level check of " + m_Path + ": ok");
    }
    for (const std::string& problem : problems) {
        m_Messages.push_back("Level check: " + problem);
        runtime::Log::Warning("Level check of " + m_Path + ": " + problem);
    }
    StartReplay();
}

// Stores the settings for StartReplay; an empty executable or an empty seed list turns replays
// off.
void LevelEditor::SetReplay(const std::string& executable, const std::string& scripts, std::vector<uint64_t> seeds) {
    m_ReplayExecutable = executable;
    m_ReplayScripts = scripts;
    m_ReplaySeeds = std::move(seeds);
}

bool LevelEditor::ReplayRunning() const { return m_Replay && m_Replay->Running(); }

// Starts playing the level's winning script once per seed without waiting for the outcome, which
// ReportReplay collects later. For level 4 the script is level_4.win in the scripts folder.
void LevelEditor::StartReplay() {
    if (m_ReplayExecutable.empty() || m_ReplaySeeds.empty()) return;
    const std::string script = m_ReplayScripts + "/level_" + std::to_string(m_LevelIndex) + ".win";
    // A replay of an earlier save still going says nothing of this one.
    m_Replay = std::make_unique<WinReplay>();
    std::string why;
    if (!m_Replay->Start(m_ReplayExecutable, runtime::FileSystem::AssetsRoot(), m_LevelIndex, script, m_ReplaySeeds, why)) {
        m_Messages.push_back("Replay: " + why);
        runtime::Log::Warning("Replay of level " + std::to_string(m_LevelIndex) + ": " + why);
        // Dropped after a failed start, so ReplayRunning is false and ReportReplay has nothing to
        // wait for.
        m_Replay.reset();
        return;
    }
    m_Messages.push_back("Replay: playing " + script + " with " + std::to_string(m_ReplaySeeds.size()) + " seeds...");
}

// Polled on every update. Empty results mean the replay is still going; once they arrive the
// replay is dropped, so they are reported a single time.
void LevelEditor::ReportReplay() {
    if (!m_Replay) return;
    std::vector<std::string> results = m_Replay->Results();
    if (results.empty()) return;
    m_Replay.reset();
    for (const std::string& result : results) {
        m_Messages.push_back("Replay " + result);
        // The suffix ": won" has 5 characters, and the size test keeps compare from starting
        // before the beginning of a shorter result.
        const bool won = result.size() > 5 && result.compare(result.size() - 5, 5, ": won") == 0;
        runtime::Log::Write(won ? runtime::LogKind::Info : runtime::LogKind::Warning,
                            "Replay of level " + std::to_string(m_LevelIndex) + ", " + result);
    }
}

// Decides what changed files mean for the editor. Without a model the scene simply restarts. A
// change to the edited file is read into the model, a change to another template refreshes its
// instances, and other changes only rebuild the scene.
void LevelEditor::FilesReloaded(const std::vector<std::string>& paths) {
    runtime::Engine* engine = runtime::Engine::Current();
    if (!m_Model) {
        if (engine && engine->Scenes().ActiveScene()) engine->Scenes().ReloadActiveScene();
        return;
    }
    // Counts as the editor's own save only when the edited file is the single change and nothing
    // is unsaved. If another file changed in the same batch, the full path below runs.
    bool ownSave = paths.size() == 1 && paths[0] == m_Path && !m_Model->Dirty();
    if (ownSave) return;  // Save has asked for the view and the check already
    if (std::find(paths.begin(), paths.end(), m_Path) != paths.end()) {
        try {
            m_Model->Reload();
            m_Messages.push_back("Reloaded " + m_Path + " (undo goes back to the edits before)");
        } catch (const runtime::LoadError& error) {
            Report(error.what(), true);
        }
    } else if (std::any_of(paths.begin(), paths.end(), [](const std::string& p) { return p.rfind("templates/", 0) == 0; })) {
        // Instances in the level take their template's new placement and parts.
        m_Model->Refresh();
    }
    // Done in every remaining case, so the scene rebuilt below starts from the document's text,
    // unsaved edits included.
    ShowEdited();
    if (m_Mode == Mode::Editing) {
        RequestView();
    } else if (engine && engine->Scenes().ActiveScene()) {
        engine->Scenes().ReloadActiveScene();
    }
}

// Puts back the chosen test level and the edited text after assets were read again from their
// files. It does not rebuild the scene.
void LevelEditor::AssetsReloaded() {
    ApplyTestLevel();
    if (m_Model) ShowEdited();
}

// The live level is the object that carries the Level component; null while the scene has none.
GameObject* LevelEditor::LiveRoot() const {
    auto* level = runtime::FindObjectOfType<Level::Level>();
    return level ? &level->GetGameObject() : nullptr;
}

// Finds the live copy of a document node by following the same child positions down from the live
// root: path {2, 0} is the first child of the root's third child. Null when there is no live level
// or the live tree has no such child, so callers must test the result.
GameObject* LevelEditor::LiveOf(const GameObject& node) const {
    GameObject* at = LiveRoot();
    if (at == nullptr || !m_Model) return nullptr;
    for (size_t index : m_Model->PathOf(node)) {
        if (index >= at->GetChildren().size()) return nullptr;
        at = at->GetChildren()[index].get();
    }
    return at;
}

// Prepares each scene that loads while editing. Scenes without a level are passed over, so neither
// the camera nor the settling count is spent on them.
void LevelEditor::SceneLoaded(runtime::Scene&) {
    if (m_Mode != Mode::Editing) return;
    runtime::Engine* engine = runtime::Engine::Current();
    if (engine == nullptr || LiveRoot() == nullptr) return;
    // The game's screens stay out of the way while the level is edited.
    for (runtime::Canvas* canvas : engine->FindObjectsOfType<runtime::Canvas>())
        if (canvas->GetGameObject().GetParent() == nullptr) canvas->GetGameObject().SetActive(false);
    // Restarts the countdown that AfterUpdate runs; when it ends, a pending check is made and time
    // stops.
    m_CheckFrames = kSettleFrames;
    if (!m_Framed) {
        Frame(&m_Model->Document().Root());
        m_Framed = true;
    }
}

// Works through the keys from general to narrow: F2 in any mode, then nothing else while the close
// question is open, then F5 in Editing and Playing, and the editing commands last.
void LevelEditor::HandleKeys() {
    bool ctrl = CtrlHeld();
    if (Input::GetKeyDown(Keys::F2)) {
        if (m_Mode == Mode::Off) {
            if (LiveRoot() == nullptr) {
                runtime::Log::Warning("The level editor opens on the level being played; this scene has none");
                return;
            }
            // Starts from the test level and prefers the index the level data reports. If reading
            // that throws, the test level stays.
            int index = m_TestLevel;
            if (auto data = Engine::DI::DIContainer::AsSingle<Level::ILevelsData>()) {
                try {
                    index = data->idLevel();
                } catch (const std::exception&) {
                }
            }
            std::string error;
            // With no test level and no level data the index is still -1, which becomes level 0
            // here.
            if (!Open(std::max(index, 0), error)) runtime::Log::Error("Editor: " + error);
        } else {
            RequestClose();
        }
        return;
    }
    if (m_ClosePending) return;
    if (Input::GetKeyDown(Keys::F5)) {
        if (m_Mode == Mode::Editing) {
            Play();
        } else if (m_Mode == Mode::Playing) {
            BackToEditor();
        }
        return;
    }
    // Commands are also held back during a drag, since undoing or deleting would change the node
    // that is being moved.
    if (m_Mode != Mode::Editing || !m_Model || m_Dragging) return;
    if (ctrl && Input::GetKeyDown(Keys::Letter('s'))) Save();
    if (ctrl && Input::GetKeyDown(Keys::Letter('z'))) {
        if (ShiftHeld()) {
            m_Model->Redo();
        } else {
            m_Model->Undo();
        }
    }
    if (ctrl && Input::GetKeyDown(Keys::Letter('y'))) m_Model->Redo();
    if (ctrl && Input::GetKeyDown(Keys::Letter('d'))) Duplicate();
    // Letters typed into a field of the inspector are text, not commands.
    const bool typing = ImGui::GetCurrentContext() != nullptr && ImGui::GetIO().WantTextInput;
    if (!ctrl && !typing && Input::GetKeyDown(Keys::Letter('q'))) TurnSelected(-kTurnStep);
    if (!ctrl && !typing && Input::GetKeyDown(Keys::Letter('e'))) TurnSelected(kTurnStep);
    if (Input::GetKeyDown(Keys::Delete)) {
        if (GameObject* selected = m_Model->Selected()) LevelPalette::Delete(*m_Model, *selected);
    }
    // With nothing selected this passes null, which Frame takes as the whole level.
    if (!ctrl && Input::GetKeyDown(Keys::Letter('f'))) Frame(m_Model->Selected());
    if (Input::GetKeyDown(Keys::Escape)) m_Model->Select(nullptr);
}

// Keys come first, so an edit made by a key is already shown by the revision test in the same
// update.
void LevelEditor::AfterUpdate(float) {
    HandleKeys();
    ReportReplay();
    if (m_Mode != Mode::Editing || !m_Model) return;
    // One comparison covers edits from keys, panels and undo alike. During a drag HandleView moves
    // the live object itself, so the reload waits until the move has ended.
    if (m_Model->Revision() != m_ShownRevision && !m_Model->Moving()) {
        ShowEdited();
        RequestView();
        return;
    }
    // Starting from 3, the third update reaches zero. The check runs before time is stopped, on
    // the level as it has just settled.
    if (m_CheckFrames > 0 && --m_CheckFrames == 0) {
        if (m_CheckPending) RunCheck();
        // The level settled: it holds still while it is edited.
        runtime::Time::SetTimeScale(0.f);
    }
}

// Runs after the late updates, so the editor's view replaces the place those gave the main camera
// in this frame.
void LevelEditor::AfterLateUpdate(float) {
    if (m_Mode != Mode::Editing) return;
    if (runtime::Camera* camera = runtime::Camera::Main()) m_Camera.Apply(camera->GetGameObject().GetTransform());
}

// Points the camera at a node, or at the whole level when given null or the root. The live copy's
// position is preferred, and the document's own is used while there is no copy.
void LevelEditor::Frame(const GameObject* node) {
    if (!m_Model) return;
    const GameObject* target = node ? node : &m_Model->Document().Root();
    GameObject* live = LiveOf(*target);
    glm::vec3 center = live ? live->GetTransform().GetPosition() : target->GetTransform().GetPosition();
    float radius = 4.f;
    if (target == &m_Model->Document().Root()) {
        // The whole level: the middle of its objects, far enough back to show them all.
        std::vector<glm::vec3> points;
        for (const auto& child : target->GetChildren()) {
            GameObject* copy = LiveOf(*child);
            points.push_back(copy ? copy->GetTransform().GetPosition() : child->GetTransform().GetPosition());
        }
        if (!points.empty()) {
            // Uses the average of the children's positions, put on the ground, and the distance to
            // the farthest one. Children at x = 0 and x = 20 give a centre of 10 and a radius of
            // 10; the radius is at least 6, so a small level is not shown too close.
            center = glm::vec3(0.f);
            for (const glm::vec3& p : points) center += p;
            center /= static_cast<float>(points.size());
            center.y = 0.f;
            radius = 6.f;
            for (const glm::vec3& p : points) radius = std::max(radius, glm::length(glm::vec2(p.x - center.x, p.z - center.z)));
        }
    }
    m_Camera.Frame(center, radius);
}

// New objects land where the middle of the screen meets the ground at height 0. When the camera
// looks level or upward there is no such point, and the view's target is used.
glm::vec3 LevelEditor::ViewGroundPoint() const {
    if (runtime::Camera* camera = runtime::Camera::Main()) {
        auto ray = camera->ScreenPointToRay({runtime::Screen::Width() * 0.5f, runtime::Screen::Height() * 0.5f, 0.f});
        if (auto point = OnPlane(ray, 0.f)) return *point;
    }
    return m_Camera.Target();
}

// Called by the ImGui layer to draw the editor. The toolbar must come first, because its lower
// edge places the other panels, and HandleView near the end, because it needs the rectangles of
// them all.
void LevelEditor::Draw() {
    m_Panels.clear();
    if (m_Mode == Mode::Playing) {
        ImGui::SetNextWindowPos(ImVec2(8.f, 8.f));
        ImGui::Begin("##PlayingEdited", nullptr,
                     ImGuiWindowFlags_NoDecoration | ImGuiWindowFlags_AlwaysAutoResize | ImGuiWindowFlags_NoSavedSettings |
                         ImGuiWindowFlags_NoFocusOnAppearing);
        ImGui::Text("Playing the edited level %d", m_LevelIndex);
        if (ImGui::Button("Back to the editor (F5)")) BackToEditor();
        // Covers just this small window, so taps elsewhere still reach the game being played.
        if (auto* layer = runtime::ImGuiLayer::Current())
            layer->CoverArea(ImGui::GetWindowPos().x, ImGui::GetWindowPos().y, ImGui::GetWindowSize().x,
                             ImGui::GetWindowSize().y);
        ImGui::End();
        return;
    }
    if (m_Mode != Mode::Editing || !m_Model) return;
    // While editing, the pointer is the editor's everywhere: the game gets no taps.
    if (auto* layer = runtime::ImGuiLayer::Current())
        layer->CoverArea(0.f, 0.f, static_cast<float>(runtime::Screen::Width()), static_cast<float>(runtime::Screen::Height()));
    DrawToolbar();
    if (!m_Model) return;  // closed from the toolbar
    // At this point the last rectangle is the toolbar's, and its lower edge is where the free area
    // begins.
    const PanelLayout layout = Layout(m_Panels.empty() ? 0.f : m_Panels.back().second.y);
    ImGui::SetNextWindowPos(layout.objectsAt, ImGuiCond_FirstUseEver);
    ImGui::SetNextWindowSize(layout.objectsSize, ImGuiCond_FirstUseEver);
    if (ImGui::Begin("Objects")) DrawHierarchy(m_Model->Document().Root());
    m_Panels.push_back({{ImGui::GetWindowPos().x, ImGui::GetWindowPos().y},
                        {ImGui::GetWindowPos().x + ImGui::GetWindowSize().x, ImGui::GetWindowPos().y + ImGui::GetWindowSize().y}});
    ImGui::End();
    DrawInspector();
    DrawMessages();
    // While the question is open the view takes no clicks, so objects cannot be moved or picked
    // behind it.
    if (m_ClosePending) {
        DrawCloseQuestion();
        return;
    }
    if (m_Snap) DrawGrid();
    HandleView();
    DrawHandle();
}

// Offers the three answers in the middle of the screen. An answer can drop the model, so nothing
// after the buttons may use it.
void LevelEditor::DrawCloseQuestion() {
    ImGui::SetNextWindowPos(ImVec2(runtime::Screen::Width() * 0.5f, runtime::Screen::Height() * 0.4f), ImGuiCond_Always,
                            ImVec2(0.5f, 0.5f));
    ImGui::Begin("Unsaved edits", nullptr,
                 ImGuiWindowFlags_AlwaysAutoResize | ImGuiWindowFlags_NoCollapse | ImGuiWindowFlags_NoSavedSettings);
    ImGui::Text("Level %d has edits that are not saved.", m_LevelIndex);
    if (ImGui::Button("Save and close")) AnswerClose(CloseAnswer::Save);
    ImGui::SameLine();
    if (ImGui::Button("Close without saving")) AnswerClose(CloseAnswer::Discard);
    ImGui::SameLine();
    if (ImGui::Button("Keep editing")) AnswerClose(CloseAnswer::Stay);
    ImGui::End();
}

// Draws lines parallel to x and z around the point the camera looks at.
void LevelEditor::DrawGrid() {
    runtime::Camera* camera = runtime::Camera::Main();
    if (camera == nullptr) return;
    ImDrawList* draw = ImGui::GetBackgroundDrawList();
    // Snapping the centre makes the grid move in whole steps as the view pans, so its lines stay
    // on the places objects snap to.
    const glm::vec3 center = SnapTo(m_Camera.Target(), m_SnapStep);
    const float reach = m_SnapStep * kGridHalfLines;
    auto line = [&](glm::vec3 from, glm::vec3 to) {
        glm::vec3 a = camera->WorldToScreenPoint(from);
        glm::vec3 b = camera->WorldToScreenPoint(to);
        // A point behind the camera has no usable screen position, so a line with either end there
        // is left out whole.
        if (a.z <= 0.f || b.z <= 0.f) return;
        draw->AddLine(ImVec2(a.x, a.y), ImVec2(b.x, b.y), kGridColour, 1.f);
    };
    for (int i = -kGridHalfLines; i <= kGridHalfLines; ++i) {
        const float offset = static_cast<float>(i) * m_SnapStep;
        line(center + glm::vec3(offset, 0.f, -reach), center + glm::vec3(offset, 0.f, reach));
        line(center + glm::vec3(-reach, 0.f, offset), center + glm::vec3(reach, 0.f, offset));
    }
}

// Closes at once when nothing is unsaved; otherwise it only raises the flag that makes Draw show
// the question, and AnswerClose finishes the job.
void LevelEditor::RequestClose() {
    if (m_Mode == Mode::Off) return;
    if (m_Model && m_Model->Dirty()) {
        m_ClosePending = true;
        return;
    }
    Close();
}

void LevelEditor::AnswerClose(CloseAnswer answer) {
    if (!m_ClosePending) return;
    m_ClosePending = false;
    if (answer == CloseAnswer::Stay) return;
    // When saving fails the editor stays open with its edits, and Save has already put the reason
    // among the messages.
    if (answer == CloseAnswer::Save && !Save()) return;
    Close();
}

// A step of zero or less is ignored and the current one kept, because SnapTo divides by it.
void LevelEditor::SetSnap(bool snap, float step) {
    m_Snap = snap;
    if (step > 0.f) m_SnapStep = step;
}

glm::vec3 LevelEditor::Snapped(const glm::vec3& point) const { return m_Snap ? SnapTo(point, m_SnapStep) : point; }

// Adds a palette entry by its index at the middle of the view. An index outside the palette is
// ignored, and an item whose template cannot be loaded is reported without ending the editor.
void LevelEditor::AddItem(int paletteIndex) {
    const auto& entries = LevelPalette::Entries();
    if (!m_Model || paletteIndex < 0 || paletteIndex >= static_cast<int>(entries.size())) return;
    try {
        LevelPalette::Add(*m_Model, entries[static_cast<size_t>(paletteIndex)].item, Snapped(ViewGroundPoint()));
    } catch (const runtime::LoadError& error) {
        Report(error.what(), true);
    }
}

// Creates the next level of the group as a copy of the open one, unsaved edits included, and opens
// it. The files are written in order of dependence: the info asset, the template that names it,
// then the container that lists the template.
bool LevelEditor::NewLevel(std::string& error) {
    if (!m_Model) {
        error = "open a level first: the new one starts as a copy of it";
        return false;
    }
    try {
        auto container = runtime::Assets::Load<Level::LevelsContainer>(TestLevelOption::kContainerPath);
        if (container->levelsGroup.empty()) {
            error = std::string(TestLevelOption::kContainerPath) + " has no level group";
            return false;
        }
        Level::LevelsGroup& group = container->levelsGroup.front();
        // The count is the first free index: a group of 12 levels gets Level12 and LevelInfo12.
        const int index = group.totalLevels();
        const std::string name = "Level" + std::to_string(index);
        const std::string path = "templates/levels/" + name + ".json";
        const std::string info = "data/levels/LevelInfo" + std::to_string(index) + ".json";
        // Both names are tested before anything is written, so existing files are not overwritten.
        for (const std::string& taken : {path, info})
            if (runtime::FileSystem::AssetExists(taken)) {
                error = taken + " exists already; the group has " + std::to_string(index) + " levels";
                return false;
            }
        nlohmann::json description = nlohmann::json::parse(m_Model->Text());
        description["name"] = name;
        // The copy is pointed at its own info asset; otherwise both levels would share the source
        // level's.
        if (description.contains("components"))
            for (nlohmann::json& component : description["components"])
                if (component.value("type", "") == "Level") component["_levelInfo"] = info;
        // The template names its info asset, which must exist before the template is read.
        if (!runtime::AssetWriter::WriteFile(info, "{\n  \"type\": \"LevelInfoSO\"\n}\n", error)) return false;
        std::string text;
        try {
            // Passing through a document turns the description into the text form of a template
            // file, and fails here if it cannot be read as one.
            text = runtime::TemplateDocument::FromDescription(description, path)->Text();
        } catch (const runtime::LoadError&) {
            // Removes the info file written above; left behind, it would make the next attempt
            // stop at the test for existing files.
            std::filesystem::remove(std::filesystem::path(runtime::FileSystem::AssetFolder()) / info);
            throw;
        }
        if (!runtime::AssetWriter::WriteFile(path, text, error)) return false;
        // Added to the container in memory first, because the text written next is produced from
        // that object.
        group._levels.push_back(runtime::Assets::LoadTemplate(path));
        if (!runtime::AssetWriter::WriteFile(TestLevelOption::kContainerPath, runtime::AssetWriter::Text(*container), error))
            return false;
        runtime::Log::Info("New level " + std::to_string(index) + ": " + path + " (copied from level " +
                           std::to_string(m_LevelIndex) + "), added to the level group");
        return Open(index, error);
    } catch (const std::exception& failure) {
        error = failure.what();
        return false;
    }
}

// Turns the selected object about the vertical axis. The root is left out, since turning it would
// turn the whole level.
void LevelEditor::TurnSelected(float degrees) {
    if (!m_Model || m_Mode != Mode::Editing) return;
    GameObject* selected = m_Model->Selected();
    if (selected == nullptr || selected == &m_Model->Document().Root()) return;
    glm::vec3 euler = m_Model->Document().EulerAngles(*selected);
    // Keeps the angle between -180 and 180: 170 + 15 = 185 becomes -175, so repeated turns do not
    // pile up large numbers.
    euler.y = std::remainder(euler.y + degrees, 360.f);
    m_Model->Rotate(*selected, euler);
}

void LevelEditor::Duplicate() {
    if (!m_Model || m_Mode != Mode::Editing) return;
    GameObject* selected = m_Model->Selected();
    if (selected == nullptr || selected == &m_Model->Document().Root()) return;
    try {
        // The copy is shifted along x by one snap step, or by 1 unit without snapping, so it does
        // not hide exactly inside the original.
        LevelPalette::Duplicate(*m_Model, *selected, {m_Snap ? m_SnapStep : 1.f, 0.f, 0.f});
    } catch (const runtime::LoadError& error) {
        Report(error.what(), true);
    }
}

// Draws the fixed bar across the top: one line of text and one row of buttons, which is what the
// height adds up. Its rectangle becomes the first entry of m_Panels, and the other panels rely on
// that.
void LevelEditor::DrawToolbar() {
    const float width = static_cast<float>(runtime::Screen::Width());
    const ImGuiStyle& style = ImGui::GetStyle();
    const float height = style.WindowPadding.y * 2.f + ImGui::GetTextLineHeightWithSpacing() + ImGui::GetFrameHeight();
    ImGui::SetNextWindowPos(ImVec2(0.f, 0.f), ImGuiCond_Always);
    ImGui::SetNextWindowSize(ImVec2(width, height), ImGuiCond_Always);
    ImGui::Begin("Level editor", nullptr,
                 ImGuiWindowFlags_NoTitleBar | ImGuiWindowFlags_NoMove | ImGuiWindowFlags_NoResize |
                     ImGuiWindowFlags_NoCollapse | ImGuiWindowFlags_NoSavedSettings);
    ImGui::Text("Level %d  %s%s", m_LevelIndex, m_Path.c_str(), m_Model->Dirty() ? "  (not saved)" : "");
    if (ImGui::Button("Save")) Save();
    ImGui::SameLine();
    ImGui::BeginDisabled(!m_Model->CanUndo());
    if (ImGui::Button("Undo")) m_Model->Undo();
    ImGui::EndDisabled();
    ImGui::SameLine();
    ImGui::BeginDisabled(!m_Model->CanRedo());
    if (ImGui::Button("Redo")) m_Model->Redo();
    ImGui::EndDisabled();
    ImGui::SameLine();
    if (ImGui::Button("Add...")) ImGui::OpenPopup("add");
    if (ImGui::BeginPopup("add")) {
        const auto& entries = LevelPalette::Entries();
        for (size_t i = 0; i < entries.size(); ++i)
            if (ImGui::Selectable(entries[i].label)) AddItem(static_cast<int>(i));
        ImGui::EndPopup();
    }
    ImGui::SameLine();
    ImGui::BeginDisabled(m_Model->Selected() == nullptr || m_Model->Selected() == &m_Model->Document().Root());
    // The button can be pressed only with a node other than the root selected, which is why the
    // selection is dereferenced without a test.
    if (ImGui::Button("Delete")) LevelPalette::Delete(*m_Model, *m_Model->Selected());
    ImGui::SameLine();
    if (ImGui::Button("Duplicate")) Duplicate();
    ImGui::EndDisabled();
    ImGui::SameLine();
    ImGui::Checkbox("Snap", &m_Snap);
    ImGui::SameLine();
    ImGui::SetNextItemWidth(ImGui::GetFontSize() * 4.5f);
    char stepText[16];
    std::snprintf(stepText, sizeof stepText, "%g", m_SnapStep);
    if (ImGui::BeginCombo("step", stepText)) {
        for (float step : kSnapSteps) {
            std::snprintf(stepText, sizeof stepText, "%g", step);
            // An exact comparison is enough, as a chosen step comes unchanged from the same table.
            // A step set elsewhere simply marks no entry.
            if (ImGui::Selectable(stepText, step == m_SnapStep)) m_SnapStep = step;
        }
        ImGui::EndCombo();
    }
    ImGui::SameLine();
    if (ImGui::Button("New level")) {
        std::string error;
        if (!NewLevel(error)) Report("New level: " + error, true);
    }
    ImGui::SameLine();
    if (ImGui::Button("Play")) Play();
    ImGui::SameLine();
    bool close = ImGui::Button("Close");
    m_Panels.push_back({{0.f, 0.f}, {width, ImGui::GetWindowPos().y + ImGui::GetWindowSize().y}});
    ImGui::End();
    // Acted on after End, because closing may drop the model that the toolbar has been reading and
    // the window must be finished first.
    if (close) RequestClose();
}

// Draws one node and, if it is open, its children by recursion. Template instances appear as
// leaves, in line with ForEachNode, so their parts cannot be selected here.
void LevelEditor::DrawHierarchy(GameObject& node) {
    runtime::TemplateDocument& document = m_Model->Document();
    const std::string& source = document.TemplateOf(node);
    bool leaf = !source.empty() || node.GetChildren().empty();
    ImGuiTreeNodeFlags flags = ImGuiTreeNodeFlags_OpenOnArrow | ImGuiTreeNodeFlags_SpanAvailWidth;
    if (leaf) flags |= ImGuiTreeNodeFlags_Leaf;
    if (&node == &document.Root()) flags |= ImGuiTreeNodeFlags_DefaultOpen;
    if (m_Model->Selected() == &node) flags |= ImGuiTreeNodeFlags_Selected;
    std::string label = node.GetName();
    // Shows the file name alone: "templates/BoxB.json" becomes "BoxB.json". Without a slash, npos
    // + 1 wraps to 0 and the whole string is kept.
    if (!source.empty()) label += "  [" + source.substr(source.find_last_of('/') + 1) + "]";
    // The node's address serves as the ImGui id, so objects with equal names open and close
    // separately.
    bool open = ImGui::TreeNodeEx(&node, flags, "%s", label.c_str());
    if (ImGui::IsItemClicked()) m_Model->Select(&node);
    // TreePop belongs to open nodes only, so a closed one has to leave before it.
    if (!open) return;
    if (source.empty())
        for (const auto& child : std::vector(node.GetChildren()))
            if (!child->IsDestroyed()) DrawHierarchy(*child);
    ImGui::TreePop();
}

// Edits the selected document node directly, widget by widget. The changes become one undo step
// when the widget is released, and the scene follows once AfterUpdate sees the new revision.
void LevelEditor::DrawInspector() {
    const PanelLayout layout = Layout(m_Panels.front().second.y);
    ImGui::SetNextWindowPos(layout.inspectorAt, ImGuiCond_FirstUseEver);
    ImGui::SetNextWindowSize(layout.inspectorSize, ImGuiCond_FirstUseEver);
    if (ImGui::Begin("Inspector")) {
        if (GameObject* node = m_Model->Selected()) {
            runtime::TemplateDocument& document = m_Model->Document();
            char name[128];
            std::snprintf(name, sizeof name, "%s", node->GetName().c_str());
            if (ImGui::InputText("name", name, sizeof name)) node->SetName(name);
            std::string id = document.IdOf(*node);
            ImGui::TextDisabled("id: %s", id.empty() ? "(none)" : id.c_str());
            if (!document.TemplateOf(*node).empty()) ImGui::TextDisabled("template: %s", document.TemplateOf(*node).c_str());
            bool active = node->ActiveSelf();
            if (ImGui::Checkbox("active", &active)) node->SetActive(active);
            runtime::Transform& transform = node->GetTransform();
            glm::vec3 position = transform.GetLocalPosition();
            if (ImGui::DragFloat3("position", &position.x, 0.05f)) transform.SetLocalPosition(position);
            glm::vec3 euler = document.EulerAngles(*node);
            if (ImGui::DragFloat3("rotation", &euler.x, 0.5f)) document.SetEulerAngles(*node, euler);
            glm::vec3 scale = transform.GetLocalScale();
            if (ImGui::DragFloat3("scale", &scale.x, 0.02f)) transform.SetLocalScale(scale);
            if (document.TemplateOf(*node).empty()) {
                for (const auto& component : std::vector(node->GetAllComponents())) {
                    if (component->IsDestroyed()) continue;
                    std::string type = runtime::TypeRegistry::Get().NameOf(*component);
                    // Widgets are told apart by the component's address, so two components of one
                    // type on an object do not share their state.
                    ImGui::PushID(component.get());
                    if (ImGui::CollapsingHeader(type.c_str(), ImGuiTreeNodeFlags_DefaultOpen)) m_Fields.Inspect(*component);
                    ImGui::PopID();
                }
            } else {
                ImGui::TextWrapped("The parts of a template instance are edited in the template's own file.");
            }
        } else {
            ImGui::TextWrapped("Click an object in the view or in Objects.");
        }
    }
    m_Panels.push_back({{ImGui::GetWindowPos().x, ImGui::GetWindowPos().y},
                        {ImGui::GetWindowPos().x + ImGui::GetWindowSize().x, ImGui::GetWindowPos().y + ImGui::GetWindowSize().y}});
    ImGui::End();
    // A field edit becomes one step when its widget is let go.
    bool active = ImGui::IsAnyItemActive();
    // Commits on the frame where an active widget was let go, so dragging a position over many
    // frames gives one step to undo instead of one per frame.
    if (m_InspectorActive && !active && m_Model->Selected()) m_Model->Commit("Edit " + m_Model->Selected()->GetName());
    m_InspectorActive = active;
}

void LevelEditor::DrawMessages() {
    std::vector<std::string> lines = m_Messages;
    // Added to the copy that is drawn, not to the stored messages, so the line vanishes by itself
    // when the check has run.
    if (m_CheckPending) lines.push_back("Checking the saved level...");
    if (lines.empty()) return;
    const PanelLayout layout = Layout(m_Panels.front().second.y);
    ImGui::SetNextWindowPos(layout.checkAt, ImGuiCond_FirstUseEver);
    ImGui::SetNextWindowSize(layout.checkSize, ImGuiCond_FirstUseEver);
    if (ImGui::Begin("Check")) {
        for (const std::string& line : lines) {
            // Success and progress lines are picked out by their wording; changing one of these
            // texts where it is produced also changes its colour here.
            bool ok = line == "Level check: ok" || line.rfind("Reloaded", 0) == 0 || line.rfind("Checking", 0) == 0;
            ImGui::PushStyleColor(ImGuiCol_Text, ok ? ImVec4(0.6f, 1.f, 0.6f, 1.f) : ImVec4(1.f, 0.55f, 0.45f, 1.f));
            ImGui::TextWrapped("%s", line.c_str());
            ImGui::PopStyleColor();
        }
    }
    m_Panels.push_back({{ImGui::GetWindowPos().x, ImGui::GetWindowPos().y},
                        {ImGui::GetWindowPos().x + ImGui::GetWindowSize().x, ImGui::GetWindowPos().y + ImGui::GetWindowSize().y}});
    ImGui::End();
}

// Handles the mouse over the level in a fixed order: camera movement, a drag under way, a press on
// the selected object's ring, and last a pick. Each stage of the left button returns when it has
// used the press, so one click does one thing.
void LevelEditor::HandleView() {
    runtime::Camera* camera = runtime::Camera::Main();
    if (camera == nullptr) return;
    ImGuiIO& io = ImGui::GetIO();
    glm::vec2 mouse(io.MousePos.x, io.MousePos.y);
    bool overPanel = std::any_of(m_Panels.begin(), m_Panels.end(), [&mouse](const auto& rect) {
        return mouse.x >= rect.first.x && mouse.y >= rect.first.y && mouse.x < rect.second.x && mouse.y < rect.second.y;
    });
    // A camera drag has to begin outside the panels but may then pass over them, since only
    // releasing both buttons ends it.
    if ((ImGui::IsMouseClicked(1) || ImGui::IsMouseClicked(2)) && !overPanel) m_CameraDrag = true;
    if (!ImGui::IsMouseDown(1) && !ImGui::IsMouseDown(2)) m_CameraDrag = false;
    if (m_CameraDrag) {
        // The middle button pans, as does the right one with Shift; the right button alone orbits.
        if (ImGui::IsMouseDown(2) || (ImGui::IsMouseDown(1) && io.KeyShift)) {
            m_Camera.Pan(io.MouseDelta.x, io.MouseDelta.y);
        } else if (ImGui::IsMouseDown(1)) {
            m_Camera.Orbit(io.MouseDelta.x, io.MouseDelta.y);
        }
    }
    if (!overPanel && io.MouseWheel != 0.f) m_Camera.Zoom(io.MouseWheel);

    runtime::Ray ray = camera->ScreenPointToRay({mouse.x, mouse.y, 0.f});
    GameObject* selected = m_Model->Selected();
    GameObject* live = selected ? LiveOf(*selected) : nullptr;
    if (m_Dragging) {
        // Ends on release, and also when the live copy is gone. EndMove must be called in both
        // cases, because AfterUpdate holds back the reload while the model is moving.
        if (!ImGui::IsMouseDown(0) || live == nullptr) {
            m_Dragging = false;
            m_Model->EndMove();
            return;
        }
        if (auto point = OnPlane(ray, m_DragHeight)) {
            // The offset keeps the object from jumping to the pointer: an origin at x = 3 grabbed
            // at x = 2.8 stays 0.2 ahead of the pointer during the drag.
            glm::vec3 world = *point + m_DragOffset;
            if (m_Snap || io.KeyCtrl) world = SnapTo(world, m_SnapStep);
            GameObject* parent = live->GetParent();
            // Positions are stored relative to the parent. The same local value goes to the
            // document and to the live copy, so the move shows at once without a reload.
            glm::vec3 local = parent ? parent->GetTransform().InverseTransformPoint(world) : world;
            m_Model->MoveTo(local);
            live->GetTransform().SetLocalPosition(local);
        }
        return;
    }
    if (!ImGui::IsMouseClicked(0) || overPanel) return;
    // A press on the selected object's ring starts a drag on the ground.
    if (live != nullptr && selected != &m_Model->Document().Root()) {
        glm::vec3 origin = live->GetTransform().GetPosition();
        glm::vec3 screen = camera->WorldToScreenPoint(origin);
        if (screen.z > 0.f && glm::length(glm::vec2(screen) - mouse) <= kRingRadius + 6.f) {
            // The drag stays on the plane at the object's own height, so moving it changes x and z
            // but not y.
            m_DragHeight = origin.y;
            if (auto point = OnPlane(ray, m_DragHeight)) {
                m_DragOffset = origin - *point;
                m_Dragging = true;
                m_Model->BeginMove(*selected);
                return;
            }
        }
    }
    // Else a pick: an object whose origin is under the pointer (way-points have no body), else the
    // first collider the ray meets.
    GameObject* root = LiveRoot();
    if (root == nullptr) return;
    GameObject* picked = nullptr;
    // Shrinks to the nearest origin found so far: of two objects 10 and 6 pixels away, the one at
    // 6 wins. An origin 14 or more pixels away is not picked.
    float best = kPickRadius;
    ForEachNode(m_Model->Document(), m_Model->Document().Root(), [&](GameObject& node) {
        if (&node == &m_Model->Document().Root()) return;
        GameObject* copy = LiveOf(node);
        if (copy == nullptr || !copy->ActiveInHierarchy()) return;
        glm::vec3 screen = camera->WorldToScreenPoint(copy->GetTransform().GetPosition());
        float distance = glm::length(glm::vec2(screen) - mouse);
        if (screen.z > 0.f && distance < best) {
            best = distance;
            picked = &node;
        }
    });
    if (picked == nullptr) {
        runtime::RaycastHit hit;
        // The ray hits a live collider, which may sit deep inside an instance, so NodeFor
        // translates it into a node of the document.
        if (runtime::Physics::Raycast(ray, hit, runtime::Physics::Infinity, runtime::Physics::AllLayers) &&
            hit.GetGameObject() != nullptr)
            picked = m_Model->NodeFor(*root, *hit.GetGameObject());
    }
    // A click that met nothing passes null and so clears the selection.
    m_Model->Select(picked);
}

// Marks the selected object with a ring, a cross and its name at the live copy's origin, the same
// point HandleView measures a press from. The root gets no ring, as it cannot be dragged.
void LevelEditor::DrawHandle() {
    runtime::Camera* camera = runtime::Camera::Main();
    GameObject* selected = m_Model->Selected();
    if (camera == nullptr || selected == nullptr || selected == &m_Model->Document().Root()) return;
    GameObject* live = LiveOf(*selected);
    if (live == nullptr) return;
    glm::vec3 screen = camera->WorldToScreenPoint(live->GetTransform().GetPosition());
    if (screen.z <= 0.f) return;
    ImDrawList* draw = ImGui::GetForegroundDrawList();
    ImVec2 center(screen.x, screen.y);
    draw->AddCircle(center, kRingRadius, kRingColour, 32, 3.f);
    draw->AddLine(ImVec2(center.x - 8.f, center.y), ImVec2(center.x + 8.f, center.y), kRingColour, 2.f);
    draw->AddLine(ImVec2(center.x, center.y - 8.f), ImVec2(center.x, center.y + 8.f), kRingColour, 2.f);
    draw->AddText(ImVec2(center.x + kRingRadius + 4.f, center.y - 8.f), kRingColour, selected->GetName().c_str());
}

}  // namespace Main::Editor
