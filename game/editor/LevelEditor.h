#pragma once

#include <glm/vec3.hpp>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "runtime/app/Subsystem.h"
#include "runtime/editor/EditorCamera.h"
#include "runtime/imgui/FieldInspector.h"
#include "runtime/scene/Object.h"

namespace runtime {
class EditorModel;
class Engine;
class GameObject;
}  // namespace runtime

namespace Main::Editor {

class WinReplay;

// The level editor in the game window. It opens a level of the group before its start (the runner
// waits, the enemies stand) with a free camera, the level's objects in a hierarchy, an inspector
// of the selected one, picking by clicking in the view, dragging on the ground, adding the
// gameplay objects and deleting, undo and redo. Saving writes the level template, runs the level
// checker and replays the level's winning script over a few seeds; playing runs the edited level
// under the game's rules and comes back to it.
//
// Mouse: left click picks, left drag on the selected object's ring moves it on the ground (Ctrl or
// the snap switch: steps of the grid, drawn while snapping); right drag orbits, Shift + right drag
// or middle drag pans, the wheel zooms. Keys: F2 opens and closes the editor (asking first about
// unsaved edits), F5 plays and comes back, Ctrl+S saves, Ctrl+Z undoes, Ctrl+Y or Ctrl+Shift+Z
// redoes, Ctrl+D duplicates, Q and E turn the selected object by 15 degrees, Delete deletes it,
// F frames it, Escape clears the selection.
class LevelEditor : public runtime::Subsystem {
public:
    enum class Mode { Off, Editing, Playing };

    LevelEditor();
    ~LevelEditor() override;

    // Adds the editor to an engine with its GUI.
    static LevelEditor& Install(runtime::Engine& engine);
    // The installed editor of the current engine, or null.
    static LevelEditor* Current();

    // After the camera brain, so that the editor's camera wins.
    int Order() const override { return 100; }

    // Opens level index N of the group for editing; false with the reason.
    bool Open(int index, std::string& error);
    // Leaves the editor: the level is played as the game would (unsaved edits are dropped).
    void Close();
    // F2 and Close: leaves at once when everything is saved, else asks first (ClosePending).
    void RequestClose();
    // True while the editor asks whether to save the edits before leaving.
    bool ClosePending() const { return m_ClosePending; }
    // The answer: save and leave (stays when the save fails), leave without saving, or stay.
    enum class CloseAnswer { Save, Discard, Stay };
    void AnswerClose(CloseAnswer answer);
    // Snapping of added and dragged objects to the grid, and the grid's step in units.
    void SetSnap(bool snap, float step);
    bool Snap() const { return m_Snap; }
    float SnapStep() const { return m_SnapStep; }
    // A point on the ground rounded to the grid when snapping is on (height kept).
    glm::vec3 Snapped(const glm::vec3& point) const;
    // Adds a palette item at the middle of the view (snapped), as the Add menu does.
    void AddItem(int paletteIndex);
    // Copies the selected object (and what is below it) one grid step aside and selects the copy.
    void Duplicate();
    // Turns the selected object about the vertical axis by degrees, as one step (Q and E: 15).
    void TurnSelected(float degrees);
    // After each save's check, replays the level's winning script (`<scripts>/level_<index>.win`)
    // in headless child runs of `executable`, one per seed, and reports each run's end; an empty
    // executable turns the replay off.
    void SetReplay(const std::string& executable, const std::string& scripts, std::vector<uint64_t> seeds = {1, 2, 3});
    // True while the replay after a save is going.
    bool ReplayRunning() const;
    // Makes a new level from the open one as it stands: the next index's template and info asset,
    // appended to the level group, then opens it. False with the reason.
    bool NewLevel(std::string& error);
    // Plays the edited level from its start; the editor comes back with BackToEditor.
    void Play();
    void BackToEditor();

    Mode GetMode() const { return m_Mode; }
    // The model of the level being edited (null when off).
    runtime::EditorModel* Model() const { return m_Model.get(); }
    // The level index being edited, or the one the command line chose; -1 when none.
    int TestLevel() const { return m_TestLevel; }
    void SetTestLevel(int index) { m_TestLevel = index; }
    // Writes the level's file and runs the level checker once the saved level is loaded.
    bool Save();
    // The messages shown in the editor: the last check's problems, save and load failures.
    const std::vector<std::string>& Messages() const { return m_Messages; }
    // True once the check that follows a save has reported.
    bool CheckDone() const { return !m_CheckPending; }

    // Live reload: the files taken in; the editor rebuilds its view (and its model when the level
    // file was changed outside it).
    void FilesReloaded(const std::vector<std::string>& paths);
    // Live reload emptied the asset cache: the level choice and the edited level go back into it.
    void AssetsReloaded();

    void SceneLoaded(runtime::Scene& scene) override;
    void AfterUpdate(float deltaTime) override;
    void AfterLateUpdate(float deltaTime) override;
    // The editor's windows and the view's picking and dragging (the immediate-mode pass).
    void Draw();

private:
    void ApplyTestLevel();
    void ShowEdited();
    void RequestView();
    void RunCheck();
    void StartReplay();
    void ReportReplay();
    runtime::GameObject* LiveRoot() const;
    runtime::GameObject* LiveOf(const runtime::GameObject& node) const;
    void HandleKeys();
    void HandleView();
    void DrawToolbar();
    void DrawHierarchy(runtime::GameObject& node);
    void DrawInspector();
    void DrawMessages();
    void DrawHandle();
    void DrawGrid();
    void DrawCloseQuestion();
    void Frame(const runtime::GameObject* node);
    glm::vec3 ViewGroundPoint() const;
    void Report(const std::string& message, bool error);
    void SetMode(Mode mode);

    Mode m_Mode = Mode::Off;
    int m_TestLevel = -1;
    int m_LevelIndex = -1;
    std::string m_Path;
    std::unique_ptr<runtime::EditorModel> m_Model;
    runtime::EditorCamera m_Camera;
    bool m_Framed = false;
    int m_ShownRevision = -1;
    bool m_ViewPending = false;
    bool m_CheckPending = false;
    int m_CheckFrames = -1;
    int m_LogToken = 0;
    std::vector<std::string> m_LoadErrors;
    std::vector<std::string> m_Messages;
    bool m_Snap = false;
    float m_SnapStep = 0.5f;
    bool m_ClosePending = false;
    std::string m_ReplayExecutable;
    std::string m_ReplayScripts;
    std::vector<uint64_t> m_ReplaySeeds;
    std::unique_ptr<WinReplay> m_Replay;
    bool m_Dragging = false;
    bool m_CameraDrag = false;
    glm::vec3 m_DragOffset{0.f};
    float m_DragHeight = 0.f;
    bool m_InspectorActive = false;
    std::vector<std::pair<glm::vec2, glm::vec2>> m_Panels;
    runtime::FieldInspector m_Fields;
    int m_Overlay = 0;
};

}  // namespace Main::Editor
