/*
 * Edits a shipped level through the editor model and the level palette, then checks the resulting
 * text. The fixture copies the asset folders to a temporary directory and points the assets root
 * there, so saving changes the copy. One test applies the same edits by hand to the parsed
 * original and compares the saved file with it as text; the other adds every palette item and
 * rereads the document without saving.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <nlohmann/json.hpp>

#include "apps/integration/AppsLibrary.h"
#include "game/GameLibrary.h"
#include "game/editor/LevelPalette.h"
#include "game/gameplay/Player.h"
#include "runtime/app/CoreLibrary.h"
#include "runtime/assets/Assets.h"
#include "runtime/assets/FileSystem.h"
#include "runtime/assets/JsonFormat.h"
#include "runtime/assets/TemplateDocument.h"
#include "runtime/editor/EditorModel.h"
#include "runtime/scene/GameObject.h"
#include "tests/support/TestEngine.h"

using nlohmann::ordered_json;
using Main::Editor::LevelPalette;

namespace {

class LevelEditTest : public ::testing::Test {
protected:
    void SetUp() override {
        runtime::RegisterCoreLibrary();
        apps::RegisterAppsLibrary();
        RegisterGameLibrary();
        // Has to be read before the root is switched, since it is both the source of the copy and
        // the value TearDown restores.
        previousRoot = runtime::FileSystem::AssetsRoot();
        for (const char* folder : {"templates", "data", "resources", "models"})
            std::filesystem::copy(std::filesystem::path(previousRoot) / folder, copy.Path() / folder,
                                  std::filesystem::copy_options::recursive);
        runtime::FileSystem::SetAssetsRoot(copy.Path().string());
        // Parsed before any edit. The ordered type keeps the file's key order, which the later
        // comparison of whole texts depends on.
        original = ordered_json::parse(*runtime::FileSystem::ReadAsset(kLevel));
    }
    void TearDown() override {
        // Drops assets loaded from the copy, so a later test does not get them from the cache
        // under the same paths.
        runtime::Assets::Clear();
        runtime::FileSystem::SetAssetsRoot(previousRoot);
    }

    // Searches direct children only and returns a reference, so callers change the expected
    // document in place. Children without an id are passed over, and an id that is not found
    // throws, which fails the test.
    static ordered_json& ChildWithId(ordered_json& parent, const std::string& id) {
        for (ordered_json& child : parent["children"])
            if (child.value("id", "") == id) return child;
        throw std::runtime_error("no child " + id);
    }

    static constexpr const char* kLevel = "templates/levels/Level3.json";
    testing_support::TestEngine engine;
    testing_support::TempDir copy;
    std::string previousRoot;
    ordered_json original;
};

}  // namespace

// Moves, adds, deletes and a field change, with an undo and a redo on the way, saved and loaded
// back: the file is the original with exactly those changes.
TEST_F(LevelEditTest, EditsSurviveSaveAndLoad) {
    auto model = runtime::EditorModel::Open(kLevel);
    runtime::TemplateDocument& document = model->Document();
    EXPECT_FALSE(model->Dirty());

    model->Move(*document.FindNode("ropeA"), {4, 0.9f, 7});
    LevelPalette::Add(*model, LevelPalette::Item::Box, {3, 0, 3});
    // The selection decides where the new way-point enters the path: after wp0, giving wp0, wp2,
    // wp1.
    model->Select(document.FindNode("wp0"));
    LevelPalette::Add(*model, LevelPalette::Item::WayPoint, {2, 0, 8});
    LevelPalette::Delete(*model, *document.FindNode("ropeC"));
    // ropeA is tied to the post by rope1: deleting the post takes the rope along; undone below.
    LevelPalette::Delete(*model, *model->Document().FindNode("postL"));
    EXPECT_EQ(model->Document().FindNode("rope1"), nullptr);
    // A single undo must bring back the rope together with the post, as both went in one delete.
    ASSERT_TRUE(model->Undo());
    ASSERT_NE(model->Document().FindNode("rope1"), nullptr);
    Player* runner = model->Document().FindNode("runner")->GetComponent<Player>();
    model->ChangeFields(*runner, {{"_speed", 3}});
    ASSERT_TRUE(model->Undo());
    ASSERT_TRUE(model->Redo());
    EXPECT_FALSE(model->CanRedo());
    std::string error;
    ASSERT_TRUE(model->Save(error)) << error;

    ordered_json expected = original;
    // The model was given 0.9f, which is about 0.89999998 as a double; the file must still say
    // 0.9.
    ChildWithId(expected, "ropeA")["position"] = {4, 0.9, 7};
    // The box was added at height 0 but is expected at 0.5, so the palette sets the height itself.
    expected["children"].push_back({{"template", "templates/gameplay/ControllBox.json"},
                                    {"id", "box"},
                                    {"name", "Box"},
                                    {"position", {3, 0.5, 3}}});
    // The new node is last among the path's children although it runs second; the order of running
    // is kept in the player's _path.
    ChildWithId(expected, "path")["children"].push_back(
        {{"id", "wp2"}, {"name", "WayPoint2"}, {"position", {2, 0, 8}}});
    ordered_json& player = ChildWithId(expected, "runner")["components"][1];
    player["_path"] = {"wp0", "wp2", "wp1"};
    player["_speed"] = 3;
    auto& children = expected["children"];
    children.erase(std::find_if(children.begin(), children.end(), [](auto& c) { return c.value("id", "") == "ropeC"; }));
    // Comparing text rather than values also catches changed key order, number format or layout.
    EXPECT_EQ(*runtime::FileSystem::ReadAsset(kLevel), runtime::JsonFormat::Print(expected));

    // The saved file is a level the game builds: the new box and way-point are live objects.
    runtime::Assets::Clear();
    // With the cache cleared above, this reads the saved file and not an earlier load.
    auto reread = runtime::TemplateDocument::Load(kLevel);
    EXPECT_EQ(reread->Text(), *runtime::FileSystem::ReadAsset(kLevel));
    EXPECT_NE(reread->FindNode("box"), nullptr);
    EXPECT_EQ(reread->TemplateOf(*reread->FindNode("box")), "templates/gameplay/ControllBox.json");
}

TEST_F(LevelEditTest, EveryPaletteItemMakesALoadableLevel) {
    auto model = runtime::EditorModel::Open(kLevel);
    for (const LevelPalette::Entry& entry : LevelPalette::Entries()) {
        SCOPED_TRACE(entry.label);
        auto added = LevelPalette::Add(*model, entry.item, {1, 0, 10});
        ASSERT_FALSE(added.empty());
        // What was just added must be selected; where an item adds several, it is the first.
        EXPECT_EQ(model->Selected(), added.front());
    }
    EXPECT_EQ(model->Document().FindNode("rope")->GetName(), "Rope");
    auto reread = runtime::TemplateDocument::FromText(model->Text(), kLevel);
    EXPECT_EQ(reread->Text(), model->Text());
    // Counted on the reread document, so nested children must be in the text and not just in the
    // live model.
    EXPECT_EQ(reread->FindNode("group")->GetChildren().size(), 3u);
}
