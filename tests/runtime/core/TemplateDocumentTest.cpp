/*
 * Checks the editable form of a template: text is read into a live object tree, edited there, and
 * written back in one fixed form. The central sample, kWritten, is already in that form, so
 * reading and writing it must give the same characters, and looser spellings of the same content
 * must come out equal to it. The tests then edit the tree and look at how ids and references are
 * written afterwards. A last group covers the JSON printer's own rules for numbers, lists and line
 * breaks.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <nlohmann/json.hpp>

#include "runtime/assets/AssetWriter.h"
#include "runtime/assets/Assets.h"
#include "runtime/assets/FileSystem.h"
#include "runtime/assets/JsonFormat.h"
#include "runtime/assets/LoadError.h"
#include "runtime/assets/TemplateDocument.h"
#include "runtime/assets/TypeRegistry.h"
#include "tests/runtime/core/Recorder.h"
#include "tests/support/TestEngine.h"

using runtime::GameObject;
using runtime::TemplateDocument;
using testing_support::Recorder;

namespace {

// A component with a single reference, a list of references and a tunable value.
class Linker : public runtime::Component {
public:
    // The written file lists the fields in this order, whatever order they were read in, so
    // changing it changes the expected text below.
    void VisitFields(runtime::FieldVisitor& v) override {
        v.Visit("_target", _target);
        v.Visit("_route", _route);
        v.Visit("_speed", _speed);
    }
    runtime::Ref<Recorder> _target;
    std::vector<runtime::Ref<GameObject>> _route;
    float _speed = 2.5f;
};

class TemplateDocumentTest : public ::testing::Test {
protected:
    void SetUp() override {
        runtime::TypeRegistry::Get().Register<Recorder>("Recorder");
        runtime::TypeRegistry::Get().Register<Linker>("Linker");
        previousRoot = runtime::FileSystem::AssetsRoot();
        runtime::FileSystem::SetAssetsRoot(dir.Path().string());
        // The layer, label and child set here are what instances inherit. A document using this
        // template writes only what differs from it.
        dir.Write("templates/Post.json", R"({"id": "post", "name": "Post", "layer": 8, "position": [0, 0.5, 0],
            "components": [{"type": "Recorder", "_label": "post"}], "children": [{"name": "Visual"}]})");
    }
    void TearDown() override { runtime::FileSystem::SetAssetsRoot(previousRoot); }

    // Dereferences the search result unchecked, so the name must exist in the tree.
    static GameObject& Child(GameObject& parent, const std::string& name) { return *parent.FindChild(name); }

    testing_support::TestEngine engine;
    testing_support::TempDir dir;
    std::string previousRoot;
};

// What a level-like template looks like once written: file order, defaults and instance parts left out.
constexpr const char* kWritten = R"({
  "id": "level",
  "name": "Level",
  "components": [
    {
      "type": "Linker",
      "_target": "left",
      "_route": ["wp0", "wp1", "wp2"],
      "_speed": 0.1
    }
  ],
  "children": [
    {
      "template": "templates/Post.json",
      "id": "left",
      "name": "PostL",
      "position": [-5, 0.9, 6.25],
      "rotation": [0, 90, 0]
    },
    {
      "template": "templates/Post.json",
      "id": "right",
      "layer": 3
    },
    {
      "id": "wp0",
      "name": "WayPoint0"
    },
    {
      "id": "wp1",
      "name": "WayPoint1",
      "position": [0, 0, 10]
    },
    {
      "id": "wp2",
      "name": "WayPoint2",
      "active": false,
      "position": [0, 0, 20],
      "scale": [2, 2, 2],
      "components": [
        {
          "type": "Recorder",
          "id": "wp2rec",
          "enabled": false,
          "_label": "end"
        }
      ]
    }
  ]
}
)";

}  // namespace

TEST_F(TemplateDocumentTest, WritesAndReadsBackUnchanged) {
    auto document = TemplateDocument::FromText(kWritten, "templates/Level.json");
    // A character-for-character comparison: a changed default, key order or line break in the
    // writer shows up here.
    EXPECT_EQ(document->Text(), kWritten);
    GameObject& left = Child(document->Root(), "PostL");
    // The entry for 'left' names no layer, so 8 can only have come from Post.json.
    EXPECT_EQ(left.GetLayer(), 8);
    EXPECT_EQ(document->TemplateOf(left), "templates/Post.json");
    // The instance's parts belong to the instance.
    ASSERT_EQ(left.GetChildren().size(), 1u);
    // A part created by the nested template has no entry of its own in the document, so looking it
    // up leads to the instance that owns it.
    EXPECT_EQ(document->NodeOf(*left.GetChildren()[0]), &left);
    EXPECT_FALSE(document->IsNode(*left.GetChildren()[0]));
    // The id 'left' names an instance, while the field wants a Recorder, so it resolves to the
    // component that came with Post.json.
    EXPECT_EQ(document->Root().GetComponent<Linker>()->_target.Get(), left.GetComponent<Recorder>());

    // Hand-written variants of the same content come out in the one form.
    auto loose = TemplateDocument::FromText(R"({"name": "Level", "id": "level", "children": [
        {"template": "templates/Post.json", "id": "left", "name": "PostL", "position": [-5, 0.9, 6.25],
         "rotation": [0, 90.0, 0], "layer": 8, "scale": 1},
        {"template": "templates/Post.json", "id": "right", "name": "right", "layer": 3},
        {"id": "wp0", "name": "WayPoint0", "position": [0, 0, 0], "rotation": [0, 0, 0]},
        {"id": "wp1", "name": "WayPoint1", "position": [0, 0, 10.0]},
        {"id": "wp2", "name": "WayPoint2", "active": false, "position": [0, 0, 20], "scale": [2, 2, 2],
         "components": [{"id": "wp2rec", "type": "Recorder", "enabled": false, "_label": "end", "_order": 0}]}],
      "components": [{"type": "Linker", "_speed": 0.1, "_route": ["wp0", "wp1", "wp2"], "_target": "left"}]})",
                                            "templates/Level.json");
    // The loose text spells out what the writer leaves out: layer 8 equals the template's, scale 1
    // and zero positions are defaults, and the name "right" equals the id. The keys are also
    // shuffled and 90.0 stands for 90.
    EXPECT_EQ(loose->Text(), kWritten);
}

TEST_F(TemplateDocumentTest, EditsKeepReferencesSound) {
    auto document = TemplateDocument::FromText(kWritten, "templates/Level.json");
    GameObject& root = document->Root();
    // Belongs to the root, which is never removed, so the pointer stays good through the edits
    // below.
    auto* linker = root.GetComponent<Linker>();

    // Removing a way-point drops it from the route; removing the target leaves the field empty.
    document->Remove(Child(root, "WayPoint1"));
    document->Remove(Child(root, "PostL"));
    nlohmann::ordered_json written = document->Describe();
    EXPECT_EQ(written["components"][0]["_route"], nlohmann::ordered_json({"wp0", "wp2"}));
    // An emptied single reference is written as null, while the list above simply gets shorter.
    EXPECT_TRUE(written["components"][0]["_target"].is_null());
    EXPECT_FALSE(document->HasId("left"));
    // A taken id gets a number appended, so wp0 becomes wp01. An id whose object was removed is
    // free again and comes back unchanged.
    EXPECT_EQ(document->FreshId("wp0"), "wp01");
    EXPECT_EQ(document->FreshId("left"), "left");

    // New objects may name each other and the document's ids.
    auto added = document->Add(
        root, {nlohmann::json::parse(R"({"id": "wp3", "name": "WayPoint3", "position": [1, 0, 30]})"),
               nlohmann::json::parse(R"({"name": "Hook", "components": [{"type": "Linker", "_target": "wp2rec",
                   "_route": ["wp0", "wp3"]}]})")});
    ASSERT_EQ(added.size(), 2u);
    // The Hook names wp3, which arrives in the same call, so ids of the whole batch have to be
    // known before references are resolved.
    EXPECT_EQ(added[1]->GetComponent<Linker>()->_route[1].Get(), added[0]);
    // The id wp2rec belongs to a component, not to an object, and a reference may name it
    // directly.
    EXPECT_EQ(added[1]->GetComponent<Linker>()->_target.Get(), Child(root, "WayPoint2").GetComponent<Recorder>());

    // A refused description adds nothing and changes nothing.
    std::string before = document->Text();
    // One mistake of each kind: an id already in use, an unknown type, and a reference to nothing.
    // The last can be noticed only after the object has been described in full, so the comparison
    // with the earlier text shows that no half-added object stays behind.
    for (const char* bad : {R"({"id": "wp0"})", R"({"components": [{"type": "Nope"}]})",
                            R"({"components": [{"type": "Linker", "_target": "missing"}]})"}) {
        SCOPED_TRACE(bad);
        EXPECT_THROW(document->Add(root, {nlohmann::json::parse(bad)}), runtime::LoadError);
        EXPECT_EQ(document->Text(), before);
    }

    // A reference set in code to an object without an id gives that object one.
    linker->_route.push_back(runtime::Ref<GameObject>::FromRaw(added[1]));
    // Writing needs an id for each object referred to, and the Hook was added without one, so it
    // receives one here. Reading the result back and writing it again must change nothing.
    std::string text = document->Text();
    auto reread = TemplateDocument::FromText(text, "templates/Level.json");
    EXPECT_EQ(reread->Text(), text);
    auto* rereadLinker = reread->Root().GetComponent<Linker>();
    // The route is wp0 and wp2, left after the removal, plus the Hook.
    ASSERT_EQ(rereadLinker->_route.size(), 3u);
    EXPECT_EQ(rereadLinker->_route[2]->GetName(), "Hook");
    // The new id is derived from the object's name, in lower case.
    EXPECT_EQ(reread->IdOf(*rereadLinker->_route[2].Get()), "hook");
}

TEST_F(TemplateDocumentTest, RefsIntoInstancePartsReported) {
    auto document = TemplateDocument::FromText(kWritten, "templates/Level.json");
    GameObject& left = Child(document->Root(), "PostL");
    auto* inner = left.GetChildren()[0]->AddComponent<Recorder>().get();
    // The target sits inside an instance, and the document has no id by which to write such a
    // part.
    document->Root().GetComponent<Linker>()->_target = runtime::Ref<Recorder>::FromRaw(inner);
    nlohmann::ordered_json written = document->Describe();
    EXPECT_TRUE(written["components"][0]["_target"].is_null());
    // The reference is lost in the written form, so it is reported, with the name of the part, and
    // not dropped in silence.
    ASSERT_EQ(document->Problems().size(), 1u);
    EXPECT_NE(document->Problems()[0].find("Visual"), std::string::npos);
}

TEST(JsonFormat, NumbersAndListsHaveOneForm) {
    struct Case {
        nlohmann::ordered_json value;
        const char* text;
    };
    std::vector<std::string> many(12, "templates/levels/Level.json");
    // Widened to double, 0.1f would print as 0.10000000149011612; ShortestDecimal yields a double
    // that prints as 0.1. Negative zero loses its sign, NaN turns into null, a list of plain
    // values stays on one line and a list holding a list is broken up. Object keys keep the order
    // they were inserted in.
    const Case cases[] = {
        {runtime::ShortestDecimal(0.1f), "0.1\n"},
        {runtime::ShortestDecimal(-0.f), "0\n"},
        {runtime::ShortestDecimal(1e-7f), "1e-07\n"},
        {runtime::ShortestDecimal(16777216.f), "16777216\n"},
        {std::nan(""), "null\n"},
        {nlohmann::ordered_json::array({1, "a", true, nullptr}), "[1, \"a\", true, null]\n"},
        {nlohmann::ordered_json::array({nlohmann::ordered_json::array()}), "[\n  []\n]\n"},
        {nlohmann::ordered_json{{"b", 1}, {"a", nlohmann::ordered_json::object()}}, "{\n  \"b\": 1,\n  \"a\": {}\n}\n"},
        {many, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.value.dump());
        std::string text = runtime::JsonFormat::Print(c.value);
        if (c.text != nullptr) {
            EXPECT_EQ(text, c.text);
        } else {
            // Too long for one line: one element a line.
            EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), 14);
        }
        // NaN is left out because it is printed as null and does not equal even itself. Every
        // other value has to survive the round trip.
        if (!c.value.is_number_float() || !std::isnan(c.value.get<double>())) {
            EXPECT_EQ(nlohmann::ordered_json::parse(text), c.value);
        }
    }
}
