/*
 * Feeds scene, asset and template files to the loader and checks what it builds, what it refuses
 * and how the refusals are worded. The fixture registers four small types and points the static
 * assets root at a temporary directory, restoring it afterwards. Tests write JSON there or hand
 * scene text straight to SceneLoader. A type's VisitFields ties JSON keys to members, so the keys
 * in the files match the visited names, underscore included. Other tests go through the engine's
 * scene manager and run frames for a load to take effect.
 */
#include <gtest/gtest.h>

#include "runtime/app/Application.h"
#include "runtime/assets/Assets.h"
#include "runtime/assets/FileSystem.h"
#include "runtime/assets/SceneLoader.h"
#include "runtime/assets/Template.h"
#include "runtime/assets/TypeRegistry.h"
#include "tests/runtime/core/Recorder.h"
#include "tests/support/TestEngine.h"

using runtime::GameObject;
using testing_support::Recorder;

namespace {

// A data asset with a reference to another asset.
class Palette : public runtime::Asset {
public:
    // The names given here are the keys a file may use; a key that is not visited is refused as an
    // unknown field.
    void VisitFields(runtime::FieldVisitor& v) override {
        v.Visit("_colors", _colors);
        v.Visit("_next", _next);
        v.Visit("_count", _count);
    }
    std::vector<glm::vec4> _colors;
    // Written in a file as the path of another asset, which is loaded along with this one.
    std::shared_ptr<Palette> _next;
    // Stays 3 when a file gives no _count.
    int _count = 3;
};

// A data asset naming templates, as a level group does.
class Shelf : public runtime::Asset {
public:
    // Each path in the file's list becomes a Template, whose check may be put off while the
    // start-up is under way.
    void VisitFields(runtime::FieldVisitor& v) override { v.Visit("_items", _items); }
    std::vector<std::shared_ptr<runtime::Template>> _items;
};

// A component that refuses its default, as the runner refuses a speed of 0.
class Pace : public runtime::Component {
public:
    void VisitFields(runtime::FieldVisitor& v) override {
        v.Visit("_speed", _speed);
        // Checked only while reading, so visiting the fields for another purpose refuses nothing.
        // The negated comparison also catches NaN, which a plain test for 0 or less would let
        // through.
        if (v.IsReading() && !(_speed > 0.f)) v.Refuse("_speed", "must be above 0");
    }
    // Not a valid speed, so a file that leaves the field out is refused.
    float _speed = 0.f;
};

class LoaderTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The registered name is what a file gives as its "type".
        runtime::TypeRegistry::Get().Register<Recorder>("Recorder");
        runtime::TypeRegistry::Get().Register<Palette>("Palette");
        runtime::TypeRegistry::Get().Register<Shelf>("Shelf");
        runtime::TypeRegistry::Get().Register<Pace>("Pace");
        // Saved before the root is changed, for TearDown to put back.
        previousRoot = runtime::FileSystem::AssetsRoot();
        runtime::FileSystem::SetAssetsRoot(dir.Path().string());
    }
    void TearDown() override { runtime::FileSystem::SetAssetsRoot(previousRoot); }
    // Returns the refusal's message, or an empty string if the text loads. No file of that name is
    // written: it only tells the loader what to call the text in its messages.
    std::string Error(const std::string& text) {
        try {
            runtime::SceneLoader::LoadSceneText(text, "scenes/Bad.json");
        } catch (const runtime::LoadError& e) {
            return e.what();
        }
        return "";
    }
    testing_support::TestEngine engine;
    testing_support::TempDir dir;
    std::string previousRoot;
};

TEST_F(LoaderTest, SceneFileBuildsComponentsAndRefs) {
    // Names the second asset by path, so loading this one has to bring in both.
    dir.Write("data/Warm.json", R"({"type": "Palette", "_colors": [[1,0,0,1],[1,0.5,0,1]], "_next": "data/Cold.json"})");
    dir.Write("data/Cold.json", R"({"type": "Palette", "_count": 7})");
    // Object "a" refers to "b", which comes later in the text, so references cannot be settled in
    // reading order. Both fields name the same id: one yields the object, the other the Recorder
    // on it.
    auto roots = runtime::SceneLoader::LoadSceneText(R"({"objects": [
        {"id": "a", "name": "Alpha", "tag": "Player", "layer": 9, "position": [1,2,3], "rotation": [0,90,0],
         "components": [{"type": "Recorder", "id": "ra", "_label": "x", "_peer": "b", "_peerObject": "b"}],
         "children": [{"id": "a1", "active": false}]},
        {"id": "b", "components": [{"type": "Recorder", "enabled": false}]}
    ]})", "scenes/Test.json");
    ASSERT_EQ(roots.size(), 2u);
    GameObject& a = *roots[0];
    EXPECT_EQ(a.GetName(), "Alpha");
    EXPECT_EQ(a.GetLayer(), 9);
    EXPECT_EQ(a.GetTag(), "Player");
    // A turn of 90 degrees about Y takes forward from +Z to +X.
    EXPECT_NEAR(a.GetTransform().Forward().x, 1.f, 1e-5f);
    ASSERT_EQ(a.GetChildren().size(), 1u);
    EXPECT_FALSE(a.GetChildren()[0]->ActiveSelf());
    auto* recorder = a.GetComponent<Recorder>();
    ASSERT_NE(recorder, nullptr);
    EXPECT_EQ(recorder->_label, "x");
    EXPECT_EQ(recorder->_peer.Get(), roots[1]->GetComponent<Recorder>());
    EXPECT_EQ(recorder->_peerObject.Get(), roots[1].get());
    EXPECT_FALSE(roots[1]->GetComponent<Recorder>()->IsEnabled());

    auto warm = runtime::Assets::Load<Palette>("data/Warm.json");
    ASSERT_EQ(warm->_colors.size(), 2u);
    EXPECT_FLOAT_EQ(warm->_colors[1].y, 0.5f);
    ASSERT_TRUE(warm->_next);
    EXPECT_EQ(warm->_next->_count, 7);
    EXPECT_EQ(warm->_next->GetPath(), "data/Cold.json");
    // A second load by the same path returns the same instance, not an equal copy.
    EXPECT_EQ(runtime::Assets::Load("data/Warm.json"), warm);
}

// A scene loaded again builds fresh objects each time and follows its file when it changes.
TEST_F(LoaderTest, SceneLoadedAgainFollowsItsFile) {
    dir.Write("scenes/Again.json", R"({"objects": [{"name": "First", "components": [{"type": "Recorder", "_label": "one"}]}]})");
    // The bare name stands for scenes/Again.json under the assets root.
    auto first = runtime::SceneLoader::LoadScene("Again");
    auto second = runtime::SceneLoader::LoadScene("Again");
    ASSERT_EQ(first.size(), 1u);
    ASSERT_EQ(second.size(), 1u);
    // The objects differ although the file did not change, so one load's objects are not shared
    // with the next.
    EXPECT_NE(first[0].get(), second[0].get());
    EXPECT_EQ(second[0]->GetName(), "First");
    EXPECT_EQ(second[0]->GetComponent<Recorder>()->_label, "one");
    // Rewritten between two loads, with a different number of objects so that an answer from the
    // old text would show.
    dir.Write("scenes/Again.json", R"({"objects": [{"name": "Edited"}, {"name": "Added"}]})");
    auto edited = runtime::SceneLoader::LoadScene("Again");
    ASSERT_EQ(edited.size(), 2u);
    EXPECT_EQ(edited[0]->GetName(), "Edited");
    // A file that breaks after good loads has to be refused, not answered from its last good
    // contents.
    dir.Write("scenes/Again.json", R"({"objects": [ broken)");
    EXPECT_THROW(runtime::SceneLoader::LoadScene("Again"), runtime::LoadError);
}

// The message names file, object, component and field.
TEST_F(LoaderTest, BadFilesRefusedNamingWhere) {
    // A text where a number belongs, used at the end to see how a data asset's own refusal is
    // worded.
    dir.Write("data/Cold.json", R"({"type": "Palette", "_count": "many"})");
    struct Case {
        const char* text;
        const char* message;
    };
    const Case cases[] = {
        {R"({"objects": [{"id": "a", "components": [{"type": "Nope"}]}]})",
         "scenes/Bad.json: object 'a', component 'Nope': unknown component type"},
        {R"({"objects": [{"id": "a", "components": [{"type": "Recorder", "_lable": "x"}]}]})",
         "scenes/Bad.json: object 'a', component 'Recorder', field '_lable': unknown field"},
        {R"({"objects": [{"id": "a", "components": [{"type": "Recorder", "_order": "first"}]}]})",
         "scenes/Bad.json: object 'a', component 'Recorder', field '_order': expected a whole number"},
        {R"({"objects": [{"id": "a", "components": [{"type": "Recorder", "_peer": "ghost"}]}]})",
         "scenes/Bad.json: object 'a', component 'Recorder', field '_peer': reference to unknown id 'ghost'"},
        {R"({"objects": [{"id": "a"}, {"id": "a"}]})", "scenes/Bad.json: object 'a': duplicate id 'a'"},
        {R"({"objects": [{"id": "a", "colour": 1}]})", "scenes/Bad.json: object 'a', field 'colour': unknown field"},
        {R"({"objects": [{"id": "a", "layer": 40}]})",
         "scenes/Bad.json: object 'a', field 'layer': expected a layer number from 0 to 31"},
        {R"({"objects": [{"id": "a", "template": "templates/Missing.json"}]})",
         "scenes/Bad.json: object 'a', field 'template': template 'templates/Missing.json' was refused: "
         "templates/Missing.json: file not found"},
        {"{\"objects\": [\n  {\"id\": \"a\",,}\n]}",
         "scenes/Bad.json:2:14: malformed JSON while reading an object key: unexpected ','; expected string literal"},
        {"{\"objects\": [\n  {\"id\": \"a\"}", "scenes/Bad.json:2:14: malformed JSON while reading an array: unexpected end of input; expected ']'"},
        // A misspelled field is named as unknown, not as the default it left behind.
        {R"({"objects": [{"id": "a", "components": [{"type": "Pace", "_sped": 5}]}]})",
         "scenes/Bad.json: object 'a', component 'Pace', field '_sped': unknown field (did you mean '_speed'?)"},
        {R"({"objects": [{"id": "a", "components": [{"type": "Pace"}]}]})",
         "scenes/Bad.json: object 'a', component 'Pace', field '_speed': must be above 0"},
        {R"({"objects": [{"id": "a", "positon": [0, 0, 0]}]})",
         "scenes/Bad.json: object 'a', field 'positon': unknown field (did you mean 'position'?)"},
        // Objects without an id are named by their names under their parents, else by their place.
        {R"({"objects": [{"id": "a"}, {"name": "Gate", "children": [{"name": "Post", "layer": 40}]}]})",
         "scenes/Bad.json: object 'Gate/Post', field 'layer'"},
        {R"({"objects": [{"id": "a"}, {"layer": 40}]})", "scenes/Bad.json: object 'objects[1]', field 'layer'"},
    };
    for (const Case& c : cases) {
        std::string error = Error(c.text);
        // A search backwards from position 0 can match only at 0, so this tests that the error
        // starts with the message. The last two cases rely on it, as they stop after the field.
        EXPECT_EQ(error.rfind(c.message, 0), 0u) << "got: " << error << "\nwanted: " << c.message;
        // The JSON library's own exception tag must not show through in the loader's wording.
        EXPECT_EQ(error.find("json.exception"), std::string::npos) << error;
    }
    std::string nested;
    try {
        runtime::Assets::Load("data/Cold.json");
    } catch (const runtime::LoadError& e) {
        nested = e.what();
    }
    // No object is named here, because a data file holds a single asset and no object tree.
    EXPECT_EQ(nested, "data/Cold.json: component 'Palette', field '_count': expected a whole number");
    EXPECT_THROW(runtime::Assets::Load("../etc/passwd"), runtime::LoadError);
}

// Templates named by fields during the start-up are built (checked) only once it is over, one a
// frame, so that a long level list holds up neither the first frame nor any later one; a bad one
// then ends the run, named as before.
TEST_F(LoaderTest, StartUpPutsOffTemplateChecks) {
    dir.Write("templates/Good.json", R"({"id": "g", "components": [{"type": "Recorder"}]})");
    // The misspelled _lable is the fault that should surface only when this template is checked.
    dir.Write("templates/Bad.json", R"({"id": "b", "components": [{"type": "Recorder", "_lable": "x"}]})");
    dir.Write("data/Shelf.json", R"({"type": "Shelf", "_items": ["templates/Good.json", "templates/Bad.json"]})");
    dir.Write("scenes/Start.json", R"({"objects": [{"id": "s"}]})");
    // The test depends on this: with the start-up over, loading the shelf would throw at once, as
    // its last lines show.
    ASSERT_TRUE(runtime::Application::StartupUnderWay());
    // Succeeds although the list names a bad template, because neither template has been built
    // yet.
    auto shelf = runtime::Assets::Load<Shelf>("data/Shelf.json");
    ASSERT_EQ(shelf->_items.size(), 2u);
    EXPECT_TRUE(shelf->_items[0]->CheckPending());
    // Asked for by path, a put-off template is checked at once.
    EXPECT_THROW(runtime::Assets::LoadTemplate("templates/Bad.json"), runtime::LoadError);

    engine.Get().Scenes().LoadScene("Start");
    // After three frames the start-up is over and Good.json, first in the list, has been checked.
    // Bad.json has its turn on the fourth frame, so no quit is requested yet.
    engine.Frames(3);
    EXPECT_FALSE(runtime::Application::StartupUnderWay());
    EXPECT_FALSE(shelf->_items[0]->CheckPending());
    EXPECT_FALSE(runtime::Application::QuitRequested());
    engine.Frames(1);
    // The message is a chain: first the asset and field that named the template, with the index
    // counted from 0, then the fault inside the template itself.
    EXPECT_EQ(runtime::Resources::LastRefusal(),
              "data/Shelf.json: component 'Shelf', field '_items[1]': asset 'templates/Bad.json' was refused: "
              "templates/Bad.json: object 'b', component 'Recorder', field '_lable': unknown field (did you mean '_label'?)");
    // The load that named the template returned frames ago and can no longer throw, so the refusal
    // is recorded and the application is asked to quit.
    EXPECT_TRUE(runtime::Application::QuitRequested());

    // Once the start-up is over a bad template is refused when it is named.
    dir.Write("data/Shelf2.json", R"({"type": "Shelf", "_items": ["templates/Bad.json"]})");
    EXPECT_THROW(runtime::Assets::Load("data/Shelf2.json"), runtime::LoadError);
}

TEST_F(LoaderTest, RefusedSceneLeavesCurrentSceneRunning) {
    dir.Write("scenes/Good.json", R"({"objects": [{"id": "g"}]})");
    dir.Write("scenes/Broken.json", R"({"objects": [{"id": "x", "components": [{"type": "Nope"}]}]})");
    engine.Get().Scenes().LoadScene("Good");
    engine.Frames(1);
    // No exception reaches the caller here: the scene manager keeps the refusal in LastError, and
    // the scene that was active stays so.
    engine.Get().Scenes().LoadScene("Broken");
    engine.Frames(1);
    EXPECT_EQ(engine.Get().Scenes().ActiveSceneName(), "Good");
    EXPECT_NE(engine.Get().Scenes().LastError().find("unknown component type"), std::string::npos);
}

TEST_F(LoaderTest, LoadByNameAndAsyncReportsDone) {
    dir.Write("resources/Theme.json", R"({"type": "Palette", "_count": 4})");
    dir.Write("scenes/Next.json", R"({"objects": [{"id": "n"}]})");
    // The bare name stands for resources/Theme.json, which is also the path the asset reports.
    auto theme = runtime::Resources::Load<Palette>("Theme");
    ASSERT_TRUE(theme);
    EXPECT_EQ(theme->_count, 4);
    EXPECT_EQ(theme->GetPath(), "resources/Theme.json");
    // By name, a missing asset gives null, whereas Assets::Load throws on what it refuses.
    EXPECT_EQ(runtime::Resources::Load("Missing"), nullptr);
    // This file does exist under the assets root, so the null is not a case of a missing file: the
    // name must not lead out of the resources folder.
    EXPECT_EQ(runtime::Resources::Load("../scenes/Next"), nullptr);

    auto operation = engine.Get().Scenes().LoadSceneAsync("Next");
    // Asking for the scene changes nothing by itself; the operation finishes and the scene becomes
    // active during the next frame.
    EXPECT_FALSE(operation->IsDone());
    EXPECT_EQ(engine.Get().Scenes().ActiveScene(), nullptr);
    engine.Frames(1);
    EXPECT_TRUE(operation->IsDone());
    // Checked apart from IsDone, since being done does not by itself say that the load succeeded.
    EXPECT_FALSE(operation->Failed());
    EXPECT_EQ(engine.Get().Scenes().ActiveSceneName(), "Next");
}

// The copy keeps its inner references and local placement.
TEST_F(LoaderTest, InstantiateCopiesTemplate) {
    // Left refers to its sibling by id, and the sibling comes later. Neither child has a name, so
    // they are found below under their ids.
    dir.Write("templates/Pair.json", R"({"id": "root", "position": [0, 1, 0], "children": [
        {"id": "left", "position": [-1, 0, 0], "components": [{"type": "Recorder", "_label": "L", "_peer": "right"}]},
        {"id": "right", "position": [1, 0, 0], "components": [{"type": "Recorder", "_label": "R"}]}]})");
    auto holder = GameObject::Create("holder");
    // Placed away from the origin so that world and local positions of the copies differ.
    holder->GetTransform().SetPosition({10, 0, 0});
    engine.Load({holder});
    auto source = runtime::Assets::LoadTemplate("templates/Pair.json");
    auto first = runtime::Instantiate(*source, holder.get());
    auto second = runtime::Instantiate(*source, holder.get());
    auto* left = first->FindChild("left")->GetComponent<Recorder>();
    // The reference has to lead to the sibling in the same copy. Two copies are made so that a
    // link into the other one would be noticed.
    EXPECT_EQ(left->_peer.Get(), first->FindChild("right")->GetComponent<Recorder>());
    EXPECT_NE(left->_peer.Get(), second->FindChild("right")->GetComponent<Recorder>());
    // World x adds up along the parents: 10 from the holder, 0 from the root and -1 from the child
    // gives 9.
    EXPECT_NEAR(first->FindChild("left")->GetTransform().GetPosition().x, 9.f, 1e-5f);
    // The template's own position is kept as a local one under the new parent.
    EXPECT_NEAR(first->GetTransform().GetLocalPosition().y, 1.f, 1e-5f);
    EXPECT_TRUE(left->IsActiveAndEnabled());

    // A copy of a live tree keeps references that point outside it.
    auto outside = GameObject::Create("outside");
    auto* outsideRecorder = outside->AddComponent<Recorder>("O").get();
    engine.Get().Scenes().ActiveScene()->AddRoot(outside);
    // Set on the live copy, not in the template, so only copying the live tree can carry it over.
    left->_peerObject = runtime::Ref<GameObject>(outside);
    // Copies an object already in the scene, without naming a parent. References within the tree
    // are turned towards the new copy, as the checks on the peers show, while the one to the
    // outside object still leads to the original.
    auto copy = runtime::Instantiate(*first);
    auto* copiedLeft = copy->FindChild("left")->GetComponent<Recorder>();
    EXPECT_EQ(copiedLeft->_peer.Get(), copy->FindChild("right")->GetComponent<Recorder>());
    EXPECT_EQ(copiedLeft->_peerObject.Get(), outside.get());
    EXPECT_EQ(copiedLeft->_label, "L");
    EXPECT_NE(outsideRecorder, nullptr);
}

}  // namespace
