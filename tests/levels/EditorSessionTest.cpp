#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <glm/geometric.hpp>
#include <thread>
#include <vector>

#include "engine/core/IMakeStarted.h"
#include "engine/di/DIContainer.h"
#include "game/editor/LevelEditor.h"
#include "game/editor/LevelPalette.h"
#include "game/gameplay/RopeObstacle.h"
#include "game/gameplay/main/Enemy.h"
#include "runtime/app/Engine.h"
#include "runtime/assets/FileSystem.h"
#include "runtime/assets/TemplateDocument.h"
#include "runtime/editor/EditorModel.h"
#include "runtime/scene/GameObject.h"
#include "runtime/time/Random.h"
#include "runtime/time/Time.h"
#include "runtime/ui/Canvas.h"
#include "tests/levels/LevelSession.h"
#include "tests/support/TestEngine.h"

namespace levels_test {

namespace {

using Main::Editor::LevelEditor;

// The game on a private copy of the assets, since the editor writes level files.
class EditorSessionTest : public ::testing::Test {
protected:
    void SetUp() override {
        previous = std::getenv("ROPEGUARD_ASSETS");
        std::filesystem::copy(previous, copy.Path() / "assets", std::filesystem::copy_options::recursive);
        setenv("ROPEGUARD_ASSETS", (copy.Path() / "assets").c_str(), 1);
        session = std::make_unique<LevelSession>(copy.Path() / "data", 3);
        editor = &LevelEditor::Install(session->Get());
    }
    void TearDown() override {
        session.reset();
        setenv("ROPEGUARD_ASSETS", previous.c_str(), 1);
        runtime::FileSystem::SetAssetsRoot(previous);
    }

    glm::vec3 Live(const std::string& name) {
        runtime::GameObject* object = session->Get().FindGameObject(name);
        return object ? object->GetTransform().GetPosition() : glm::vec3(-999.f);
    }
    bool ScreensShown() {
        for (auto* canvas : session->Get().FindObjectsOfType<runtime::Canvas>())
            if (canvas->GetGameObject().ActiveInHierarchy()) return true;
        return false;
    }
    void UntilChecked() {
        for (int i = 0; i < 30 && !editor->CheckDone(); ++i) session->Frames(1);
        ASSERT_TRUE(editor->CheckDone());
    }
    std::vector<glm::vec3> Enemies() {
        std::vector<glm::vec3> places;
        for (auto* enemy : session->Get().FindObjectsOfType<main::Enemy>(true))
            places.push_back(enemy->GetTransform().GetPosition());
        return places;
    }
    bool Said(const std::string& text) {
        for (const std::string& message : editor->Messages())
            if (message.find(text) != std::string::npos) return true;
        return false;
    }

    testing_support::TempDir copy;
    std::string previous;
    std::unique_ptr<LevelSession> session;
    LevelEditor* editor = nullptr;
};

}  // namespace

// Editing a level: the view follows the model, a save runs the level check, and playing runs the
// edited level under the game's rules and comes back to the level as it was.
TEST_F(EditorSessionTest, EditSaveCheckPlayAndComeBack) {
    std::string error;
    ASSERT_TRUE(editor->Open(3, error)) << error;
    session->Begin();
    session->Frames(6);
    EXPECT_EQ(editor->GetMode(), LevelEditor::Mode::Editing);
    EXPECT_FALSE(ScreensShown());
    EXPECT_EQ(runtime::Time::TimeScale(), 0.f);  // settled, then held still
    runtime::EditorModel& model = *editor->Model();
    model.Move(*model.Document().FindNode("ropeA"), {3.f, 0.9f, 9.f});
    session->Frames(2);
    EXPECT_NEAR(Live("RopeA").x, 3.f, 1e-4f);
    EXPECT_NEAR(Live("RopeA").z, 9.f, 1e-4f);

    ASSERT_TRUE(editor->Save());
    UntilChecked();
    EXPECT_TRUE(Said("Level check: ok")) << testing::PrintToString(editor->Messages());
    EXPECT_TRUE(session->Logged("Level check of templates/levels/Level3.json: ok"));
    EXPECT_EQ(runtime::TemplateDocument::Load("templates/levels/Level3.json")->Text(), model.Text());

    // A save that breaks a rule is checked as well, shown and logged.
    Main::Editor::LevelPalette::Delete(model, *model.Document().FindNode("finishLine"));
    ASSERT_TRUE(editor->Save());
    UntilChecked();
    EXPECT_TRUE(Said("Level check: no finish line")) << testing::PrintToString(editor->Messages());
    EXPECT_TRUE(session->Logged("Level check of templates/levels/Level3.json: no finish line"));
    model.Undo();
    session->Frames(2);

    // Play: the game's screens and clock, the start command, the runner on its way.
    const glm::vec3 start = Live("Runner");
    editor->Play();
    session->Frames(3);
    EXPECT_EQ(editor->GetMode(), LevelEditor::Mode::Playing);
    EXPECT_TRUE(ScreensShown());
    EXPECT_EQ(runtime::Time::TimeScale(), 1.f);
    EXPECT_NEAR(Live("RopeA").x, 3.f, 1e-4f);
    Engine::DI::DIContainer::AsSingle<Engine::IMakeStarted>()->MakeStarted();
    session->Frames(60);
    EXPECT_GT(Live("Runner").z, start.z + 1.f);

    // Back: the level from its start as it was edited, the finish line too.
    editor->BackToEditor();
    session->Frames(6);
    EXPECT_EQ(editor->GetMode(), LevelEditor::Mode::Editing);
    EXPECT_NEAR(Live("Runner").z, start.z, 1e-3f);
    EXPECT_NEAR(Live("RopeA").z, 9.f, 1e-4f);
    EXPECT_NE(session->Get().FindGameObject("FinishLine"), nullptr);
    EXPECT_FALSE(ScreensShown());
    EXPECT_TRUE(session->Errors().empty()) << testing::PrintToString(session->Errors());
}

// While edited, enemies stand where the file places them, edit after edit; play shuffles them.
TEST_F(EditorSessionTest, EnemiesStandAtTheirSavedPlacesUntilPlay) {
    runtime::Random::InitState(5);
    std::string error;
    ASSERT_TRUE(editor->Open(3, error)) << error;
    session->Begin();
    session->Frames(6);
    const std::vector<glm::vec3> edited = Enemies();
    ASSERT_FALSE(edited.empty());
    runtime::EditorModel& model = *editor->Model();
    model.Move(*model.Document().FindNode("ropeA"), {3.f, 0.9f, 9.f});
    session->Frames(3);
    const std::vector<glm::vec3> again = Enemies();
    ASSERT_EQ(again.size(), edited.size());
    for (size_t i = 0; i < edited.size(); ++i) EXPECT_LT(glm::distance(again[i], edited[i]), 1e-3f) << i;

    editor->Play();
    session->Frames(3);
    const std::vector<glm::vec3> played = Enemies();
    ASSERT_EQ(played.size(), edited.size());
    float moved = 0.f;
    for (size_t i = 0; i < edited.size(); ++i) moved = std::max(moved, glm::distance(played[i], edited[i]));
    EXPECT_GE(moved, 1.f) << "play does not shuffle the start places";
}

// Leaving with unsaved edits asks first: staying keeps them, leaving without saving drops them
// and leaves the file as it was; with nothing to save the editor closes at once.
TEST_F(EditorSessionTest, CloseAsksBeforeDroppingUnsavedEdits) {
    std::string error;
    ASSERT_TRUE(editor->Open(3, error)) << error;
    session->Begin();
    session->Frames(6);
    const std::string saved = runtime::TemplateDocument::Load("templates/levels/Level3.json")->Text();
    runtime::EditorModel& model = *editor->Model();
    model.Move(*model.Document().FindNode("ropeA"), {3.f, 0.9f, 9.f});
    editor->RequestClose();
    EXPECT_TRUE(editor->ClosePending());
    EXPECT_EQ(editor->GetMode(), LevelEditor::Mode::Editing);
    editor->AnswerClose(LevelEditor::CloseAnswer::Stay);
    EXPECT_FALSE(editor->ClosePending());
    ASSERT_NE(editor->Model(), nullptr);
    EXPECT_TRUE(editor->Model()->Dirty());
    editor->RequestClose();
    editor->AnswerClose(LevelEditor::CloseAnswer::Discard);
    EXPECT_EQ(editor->GetMode(), LevelEditor::Mode::Off);
    EXPECT_EQ(runtime::TemplateDocument::Load("templates/levels/Level3.json")->Text(), saved);

    ASSERT_TRUE(editor->Open(3, error)) << error;
    session->Frames(6);
    editor->RequestClose();
    EXPECT_FALSE(editor->ClosePending());
    EXPECT_EQ(editor->GetMode(), LevelEditor::Mode::Off);
}

// Added objects land on the grid when snapping; Duplicate copies the selection one step aside
// with ids of its own, and turning goes in steps about the vertical axis, each undoable.
TEST_F(EditorSessionTest, AddedObjectsSnapDuplicateAndTurn) {
    std::string error;
    ASSERT_TRUE(editor->Open(3, error)) << error;
    session->Begin();
    session->Frames(6);
    runtime::EditorModel& model = *editor->Model();
    const auto& entries = Main::Editor::LevelPalette::Entries();
    int box = -1;
    for (size_t i = 0; i < entries.size(); ++i)
        if (entries[i].item == Main::Editor::LevelPalette::Item::Box) box = static_cast<int>(i);
    ASSERT_GE(box, 0);
    for (float step : {1.f, 0.25f}) {
        editor->SetSnap(true, step);
        editor->AddItem(box);
        runtime::GameObject* added = model.Selected();
        ASSERT_NE(added, nullptr);
        const glm::vec3 at = added->GetTransform().GetPosition();
        EXPECT_NEAR(std::remainder(at.x, step), 0.f, 1e-4f) << step << ": " << at.x;
        EXPECT_NEAR(std::remainder(at.z, step), 0.f, 1e-4f) << step << ": " << at.z;
    }

    runtime::GameObject* original = model.Document().FindNode("ropeA");
    ASSERT_NE(original, nullptr);
    const glm::vec3 from = original->GetTransform().GetPosition();
    auto ropes = [&model] { return model.Document().Root().GetComponentsInChildren<RopeObstacle>(true).size(); };
    const size_t before = ropes();
    model.Select(original);
    editor->SetSnap(true, 1.f);
    editor->Duplicate();
    EXPECT_EQ(ropes(), before + 1);
    runtime::GameObject* copy = model.Selected();
    ASSERT_NE(copy, nullptr);
    ASSERT_NE(copy, original);
    EXPECT_EQ(copy->GetName(), original->GetName() + " copy");
    EXPECT_NE(model.Document().IdOf(*copy), "ropeA");
    EXPECT_NEAR(copy->GetTransform().GetPosition().x, from.x + 1.f, 1e-4f);
    EXPECT_NEAR(copy->GetTransform().GetPosition().z, from.z, 1e-4f);
    session->Frames(3);
    EXPECT_NE(session->Get().FindGameObject(copy->GetName()), nullptr);
    EXPECT_TRUE(model.Undo());
    EXPECT_EQ(ropes(), before);

    // Q and E turn the selection about the vertical axis, one undo step each.
    auto yawOf = [&model] { return model.Document().EulerAngles(*model.Document().FindNode("ropeA")).y; };
    model.Select(model.Document().FindNode("ropeA"));
    const float yaw = yawOf();
    editor->TurnSelected(15.f);
    editor->TurnSelected(15.f);
    EXPECT_NEAR(std::remainder(yawOf() - yaw - 30.f, 360.f), 0.f, 1e-3f);
    EXPECT_TRUE(model.Undo());
    EXPECT_NEAR(std::remainder(yawOf() - yaw - 15.f, 360.f), 0.f, 1e-3f);
    EXPECT_TRUE(session->Errors().empty()) << testing::PrintToString(session->Errors());
}

// A new level starts as a copy of the open one under the next index, with its own info asset,
// joins the end of the level group and opens in the editor.
TEST_F(EditorSessionTest, NewLevelJoinsTheGroupAndOpens) {
    std::string error;
    ASSERT_TRUE(editor->Open(3, error)) << error;
    session->Begin();
    session->Frames(6);
    const int index = ShippedLevels();
    ASSERT_TRUE(editor->NewLevel(error)) << error;
    session->Frames(6);
    EXPECT_EQ(editor->GetMode(), LevelEditor::Mode::Editing);
    EXPECT_EQ(editor->TestLevel(), index);
    const std::string name = "Level" + std::to_string(index);
    auto saved = runtime::TemplateDocument::Load("templates/levels/" + name + ".json");
    EXPECT_EQ(saved->Root().GetName(), name);
    EXPECT_NE(saved->Text().find("data/levels/LevelInfo" + std::to_string(index) + ".json"), std::string::npos);
    EXPECT_TRUE(runtime::FileSystem::AssetExists("data/levels/LevelInfo" + std::to_string(index) + ".json"));
    auto container = runtime::FileSystem::ReadAsset("data/levels/LevelsContainer.json");
    ASSERT_TRUE(container);
    EXPECT_NE(container->find("templates/levels/" + name + ".json"), std::string::npos);
    EXPECT_NE(session->Get().FindGameObject(name), nullptr);
    // The next one takes the index after it.
    std::string again;
    EXPECT_TRUE(editor->NewLevel(again)) << again;
    EXPECT_EQ(editor->TestLevel(), index + 1);
    EXPECT_TRUE(session->Errors().empty()) << testing::PrintToString(session->Errors());
}

// A save replays the level's winning script headless: a win says so; a layout change that breaks
// a step of the script names the step.
TEST_F(EditorSessionTest, SaveReplaysTheWinningScript) {
    if (std::string(ROPEGUARD_CHILD_EMULATOR) != "")
        GTEST_SKIP() << "the editor starts the game itself, which a cross build's emulator cannot run as its child";
    editor->SetReplay(ROPEGUARD_EXE, std::string(std::getenv("ROPEGUARD_SOURCE")) + "/tests/levels", {1});
    std::string error;
    ASSERT_TRUE(editor->Open(3, error)) << error;
    session->Begin();
    session->Frames(6);
    auto replayed = [this] {
        ASSERT_TRUE(editor->Save());
        UntilChecked();
        for (int i = 0; i < 3000 && editor->ReplayRunning(); ++i) {
            session->Frames(1);
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        session->Frames(1);
        ASSERT_FALSE(editor->ReplayRunning());
    };
    replayed();
    EXPECT_TRUE(Said("Replay seed 1: won")) << testing::PrintToString(editor->Messages());

    // The script taps RopeA: renamed, the step cannot be played.
    runtime::EditorModel& model = *editor->Model();
    runtime::GameObject* rope = model.Document().FindNode("ropeA");
    ASSERT_NE(rope, nullptr);
    model.Edit("Rename", [rope](runtime::TemplateDocument&) { rope->SetName("RopeRenamed"); });
    replayed();
    EXPECT_TRUE(Said("Replay seed 1: step failed: input script line 3")) << testing::PrintToString(editor->Messages());
}

}  // namespace levels_test
