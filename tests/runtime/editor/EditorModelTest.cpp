/*
 * Tests the scene editing model on a small level written to a temporary assets folder. Each test
 * gets a model freshly opened on that level, drives it through edits, undo, saving or reloading,
 * and judges the outcome mostly by comparing the level's JSON text with a text taken earlier.
 * Equal text is the proof that an undo was exact or that a refused edit left nothing behind. The
 * assets root is global, so the fixture points it at its own folder before opening and restores
 * the former one afterwards.
 */
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "runtime/assets/Assets.h"
#include "runtime/assets/FieldVisitor.h"
#include "runtime/assets/FileSystem.h"
#include "runtime/assets/LoadError.h"
#include "runtime/assets/SceneLoader.h"
#include "runtime/assets/Template.h"
#include "runtime/assets/TypeRegistry.h"
#include "runtime/editor/EditorModel.h"
#include "runtime/scene/GameObject.h"
#include "tests/support/TestEngine.h"

using runtime::EditorModel;
using runtime::GameObject;

namespace {

// A component with a number and a reference, enough to edit fields.
class Marker : public runtime::Component {
public:
    // The names given here are the keys used in the level's JSON and in ChangeFields. A key not
    // visited here, such as "_colour" below, is refused as unknown.
    void VisitFields(runtime::FieldVisitor& v) override {
        v.Visit("_size", _size);
        v.Visit("_next", _next);
    }
    float _size = 1.f;
    runtime::Ref<GameObject> _next;
};

class EditorModelTest : public ::testing::Test {
protected:
    // Marker is registered and the assets root moved before Open, because the level text names the
    // type and the model is opened by a path relative to that root. The old root has to be read
    // before it is replaced.
    void SetUp() override {
        runtime::TypeRegistry::Get().Register<Marker>("Marker");
        previousRoot = runtime::FileSystem::AssetsRoot();
        runtime::FileSystem::SetAssetsRoot(dir.Path().string());
        dir.Write("templates/Crate.json", R"({"name": "Crate", "children": [{"name": "Lid"}]})");
        // The three children differ on purpose: "a" refers to a sibling listed after it, "b" has a
        // position for drags to return to, and "crate" is a template instance whose Lid appears
        // nowhere in this text.
        dir.Write("templates/Level.json", R"({"id": "level", "name": "Level", "children": [
            {"id": "a", "name": "A", "components": [{"type": "Marker", "_next": "b"}]},
            {"id": "b", "name": "B", "position": [0, 0, 5]},
            {"template": "templates/Crate.json", "id": "crate", "position": [2, 0, 0]}]})");
        model = EditorModel::Open("templates/Level.json");
    }
    // The assets root outlives the fixture, so leaving it changed would send later tests to this
    // test's folder.
    void TearDown() override { runtime::FileSystem::SetAssetsRoot(previousRoot); }

    // Looks the id up anew on each call, so tests hold no node pointer across an edit or undo. The
    // result is dereferenced unchecked: the id must exist in the document.
    GameObject& Node(const std::string& id) { return *model->Document().FindNode(id); }

    testing_support::TestEngine engine;
    testing_support::TempDir dir;
    std::string previousRoot;
    // Declared last and so destroyed first, while the engine and the folder still exist.
    std::unique_ptr<EditorModel> model;
};

}  // namespace

TEST_F(EditorModelTest, EachEditIsOneExactUndoStep) {
    // texts[0] is the untouched level and texts[i] the state after edit i. Five edits follow,
    // giving six texts.
    std::vector<std::string> texts = {model->Text()};
    // Selecting is not an undo step of its own, but the selection is remembered with the edits:
    // Add moves it to "c", and undoing everything must bring it back to "b".
    model->Select(&Node("b"));
    model->Move(Node("a"), {1, 0, 2});
    texts.push_back(model->Text());
    model->Rotate(Node("crate"), {0, 45, 0});
    texts.push_back(model->Text());
    model->Add(model->Document().Root(), {nlohmann::json{{"id", "c"}, {"name", "C"}}}, "Add C");
    texts.push_back(model->Text());
    EXPECT_EQ(model->Selected(), &Node("c"));
    // Two fields in one call make one step. "_next" can name "c" only because the Add before it
    // created that node.
    model->ChangeFields(*Node("a").GetComponent<Marker>(), {{"_size", 3}, {"_next", "c"}});
    texts.push_back(model->Text());
    model->Delete(Node("b"));
    texts.push_back(model->Text());
    EXPECT_EQ(model->UndoLabel(), "Delete B");
    // An edit that changes nothing is no step.
    EXPECT_FALSE(model->Commit("nothing"));

    // Runs from 5 down to 1: the first undo must land on texts[4], the last on texts[0]. Stopping
    // at 0 also keeps the unsigned index from wrapping.
    for (size_t i = texts.size() - 1; i > 0; --i) {
        ASSERT_TRUE(model->Undo());
        EXPECT_EQ(model->Text(), texts[i - 1]) << "undo to step " << i - 1;
        EXPECT_EQ(model->Document().Text(), texts[i - 1]);
    }
    EXPECT_FALSE(model->Undo());
    EXPECT_EQ(model->Selected(), &Node("b"));
    for (size_t i = 1; i < texts.size(); ++i) {
        ASSERT_TRUE(model->Redo());
        EXPECT_EQ(model->Document().Text(), texts[i]) << "redo to step " << i;
    }
    EXPECT_FALSE(model->Redo());
    EXPECT_FLOAT_EQ(Node("a").GetComponent<Marker>()->_size, 3.f);
    EXPECT_EQ(Node("a").GetComponent<Marker>()->_next.Get(), &Node("c"));

    // A new edit after undo drops what could have been redone.
    model->Undo();
    // The undo above left the deletion of "b" waiting to be redone; this move must discard it.
    model->Move(Node("c"), {9, 0, 9});
    EXPECT_FALSE(model->CanRedo());
}

TEST_F(EditorModelTest, DragIsOneStepRefusalsLeaveNoTrace) {
    const std::string start = model->Text();
    model->BeginMove(Node("b"));
    // Six MoveTo calls, z from 5 to 7.5, must fold into one step. A single undo then returns to
    // the start with nothing left to undo.
    for (float z = 5.f; z < 8.f; z += 0.5f) model->MoveTo({0, 0, z});
    model->EndMove();
    EXPECT_EQ(model->UndoLabel(), "Move B");
    model->Undo();
    EXPECT_EQ(model->Text(), start);
    EXPECT_FALSE(model->CanUndo());
    // Back where it started: no step.
    model->BeginMove(Node("b"));
    model->MoveTo({3, 0, 3});
    // This is the position "b" has in the level file, so the drag ends with no net change.
    model->MoveTo({0, 0, 5});
    model->EndMove();
    EXPECT_FALSE(model->CanUndo());

    struct Case {
        nlohmann::json fields;
        const char* message;
    };
    // The last case pairs a valid "_size" with an unknown field: the unchanged text afterwards
    // shows that the valid half is not kept either.
    for (const Case& c : {Case{{{"_size", "big"}}, "field '_size': expected a number"},
                          Case{{{"_next", "nowhere"}}, "reference to unknown id 'nowhere'"},
                          Case{{{"_size", 2}, {"_colour", 1}}, "field '_colour': unknown field"}}) {
        SCOPED_TRACE(c.fields.dump());
        try {
            model->ChangeFields(*Node("a").GetComponent<Marker>(), c.fields);
            ADD_FAILURE() << "accepted";
        } catch (const runtime::LoadError& error) {
            EXPECT_NE(std::string(error.what()).find(c.message), std::string::npos) << error.what();
        }
        EXPECT_EQ(model->Document().Text(), start);
        EXPECT_FALSE(model->CanUndo());
    }
    // Objects go under objects described in place, not into template instances.
    EXPECT_THROW(model->Add(Node("crate"), {nlohmann::json::object()}, "Add"), runtime::LoadError);
    EXPECT_EQ(model->Document().Text(), start);
}

TEST_F(EditorModelTest, LiveCopiesMapBackToTheirNodes) {
    auto source = std::make_shared<runtime::Template>();
    source->SetPath("templates/Level.json");
    // Builds a separate live tree from the model's current text, so its objects are not the
    // document's nodes and have to be mapped back.
    source->SetDescription(nlohmann::json::parse(model->Text()));
    auto copy = runtime::SceneLoader::BuildTemplate(*source);
    GameObject& lid = *copy->FindChild("crate")->FindChild("Lid");
    // Lid comes from the crate's template and has no node of its own in the level, so it maps to
    // the instance that brought it in.
    EXPECT_EQ(model->NodeFor(*copy, lid), &Node("crate"));
    EXPECT_EQ(model->NodeFor(*copy, *copy->FindChild("B")), &Node("b"));
    EXPECT_EQ(model->NodeFor(*copy, *copy), &model->Document().Root());
    auto stranger = GameObject::Create("Stranger");
    EXPECT_EQ(model->NodeFor(*copy, *stranger), nullptr);
}

TEST_F(EditorModelTest, SavesAndTakesInOutsideChanges) {
    EXPECT_TRUE(model->Dirty());  // the hand-written file is not in the written form yet
    std::string error;
    ASSERT_TRUE(model->Save(error)) << error;
    EXPECT_FALSE(model->Dirty());
    EXPECT_EQ(runtime::FileSystem::ReadAsset("templates/Level.json"), model->Text());

    const std::string saved = model->Text();
    // Stands in for another program changing the file: "a", the crate and the position of "b" are
    // gone.
    dir.Write("templates/Level.json", R"({"id": "level", "name": "Level", "children": [{"id": "b", "name": "B"}]})");
    model->Reload();
    EXPECT_EQ(model->Document().FindNode("a"), nullptr);
    EXPECT_EQ(model->UndoLabel(), "Reload templates/Level.json");
    model->Undo();
    EXPECT_EQ(model->Text(), saved);
    // Undoing the reload brings back the saved text, but the file now holds the outside version,
    // so the two differ again.
    EXPECT_TRUE(model->Dirty());

    dir.Write("templates/Level.json", "{ broken");
    EXPECT_THROW(model->Reload(), runtime::LoadError);
    // The failed reload must throw before it replaces anything.
    EXPECT_EQ(model->Text(), saved);
}
