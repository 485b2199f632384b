// Faults the fuzz targets found, kept as plain tests so that every build runs them.
#include <gtest/gtest.h>

#include <string>

#include "runtime/assets/Assets.h"
#include "runtime/assets/FieldVisitor.h"
#include "runtime/assets/FileSystem.h"
#include "runtime/assets/SceneLoader.h"
#include "runtime/assets/Template.h"
#include "runtime/assets/TypeRegistry.h"
#include "runtime/components/Component.h"
#include "runtime/input/ScriptedInput.h"
#include "tests/support/TestEngine.h"

namespace {

// The visiting order matters to the first test: _spawn comes before _rows, so the template is
// already being read when the bad _rows refuses the table. The two integer widths let the range
// tests check 32-bit and 64-bit limits separately.
class Table : public runtime::Asset {
public:
    void VisitFields(runtime::FieldVisitor& v) override {
        v.Visit("_spawn", _spawn);
        v.Visit("_rows", _rows);
        v.Visit("_total", _total);
    }
    std::shared_ptr<runtime::Template> _spawn;
    int _rows = 0;
    int64_t _total = 0;
};

// Closes the circle for the first test: a table names a template, whose spawner names the same
// table again.
class Spawner : public runtime::Component {
public:
    void VisitFields(runtime::FieldVisitor& v) override {
        runtime::Component::VisitFields(v);
        v.Visit("_table", _table);
    }
    std::shared_ptr<Table> _table;
};

// Gives the range tests a float field inside a scene component, registered under the type name
// FindingsFloat.
class Mover : public runtime::Component {
public:
    void VisitFields(runtime::FieldVisitor& v) override {
        runtime::Component::VisitFields(v);
        v.Visit("_speed", _speed);
    }
    float _speed = 1.f;
};

// Registers the small types and points the asset root at a temporary folder, so the paths in the
// tests resolve to files they write themselves. The root belongs to the process, so the old one is
// kept and put back afterwards.
class FuzzFindings : public ::testing::Test {
protected:
    void SetUp() override {
        runtime::TypeRegistry::Get().Register<Table>("FindingsTable");
        runtime::TypeRegistry::Get().Register<Spawner>("FindingsSpawner");
        runtime::TypeRegistry::Get().Register<Mover>("FindingsFloat");
        previousRoot = runtime::FileSystem::AssetsRoot();
        runtime::FileSystem::SetAssetsRoot(dir.Path().string());
        // Assets cached by an earlier test could otherwise answer for a path this test is about to
        // write.
        runtime::Assets::Clear();
    }
    void TearDown() override {
        // Drops what was read from the temporary folder before the old root returns, so no later
        // test meets it.
        runtime::Assets::Clear();
        runtime::FileSystem::SetAssetsRoot(previousRoot);
    }
    testing_support::TestEngine engine;
    testing_support::TempDir dir;
    std::string previousRoot;
};

TEST_F(FuzzFindings, TemplateOfRefusedAssetNotKept) {
    // The table names the template, the template names the half-read table, then the table is
    // refused for a field that comes later.
    dir.Write("data/Table.json", R"({"type": "FindingsTable", "_spawn": "templates/Spawn.json", "_rows": "many"})");
    dir.Write("templates/Spawn.json", R"({"id": "s", "components": [{"type": "FindingsSpawner", "_table": "data/Table.json"}]})");
    EXPECT_THROW(runtime::Assets::Load("data/Table.json"), runtime::LoadError);
    // Refused when named, like any template with a refused part, rather than later when copied.
    std::string error;
    // No failure is needed inside the try block: if the template loads, the error stays empty, the
    // search for the table's path finds nothing and the expectation below fails.
    try {
        runtime::Assets::LoadTemplate("templates/Spawn.json");
    } catch (const runtime::LoadError& e) {
        error = e.what();
    }
    EXPECT_NE(error.find("data/Table.json"), std::string::npos) << error;
}

TEST_F(FuzzFindings, NumberBeyondDoubleIsMalformed) {
    try {
        // The largest double is about 1.8e308, so 1e999 has no finite value. The refusal has to
        // come from reading the JSON, before the position field is looked at, and has to begin
        // with the scene's path.
        runtime::SceneLoader::LoadSceneText(R"({"objects": [{"id": "a", "position": [1e999, 0, 0]}]})", "scenes/Big.json");
        FAIL() << "loaded";
    } catch (const runtime::LoadError& error) {
        EXPECT_EQ(std::string(error.what()).rfind("scenes/Big.json: malformed JSON", 0), 0u) << error.what();
    }
    dir.Write("data/Big.json", R"({"type": "FindingsTable", "_rows": -1e999})");
    EXPECT_THROW(runtime::Assets::Load("data/Big.json"), runtime::LoadError);
}

// Each number is valid JSON but does not fit its field. Cut to 32 bits, 4294967297 (2^32 + 1)
// would turn into 1, and 18446744073709551615 (2^64 - 1) read as signed 64 bits would turn into
// -1. The message must name the field.
TEST_F(FuzzFindings, OutOfRangeNumbersRefusedNotWrapped) {
    struct Case {
        const char* fields;
        const char* problem;
    };
    const Case cases[] = {
        {R"("_rows": 2.5e119)", "field '_rows': number out of range"},
        {R"("_rows": -3e10)", "field '_rows': number out of range"},
        {R"("_rows": 18446744073709551615)", "field '_rows': number out of range"},
        {R"("_rows": 4294967297)", "field '_rows': number out of range"},
        {R"("_total": 18446744073709551615)", "field '_total': number out of range"},
    };
    int file = 0;
    for (const Case& c : cases) {
        // A new path for each case keeps the asset cache from mixing one case with another.
        std::string path = "data/Wide" + std::to_string(file++) + ".json";
        dir.Write(path, std::string(R"({"type": "FindingsTable", )") + c.fields + "}");
        std::string error;
        try {
            runtime::Assets::Load(path);
        } catch (const runtime::LoadError& e) {
            error = e.what();
        }
        EXPECT_NE(error.find(c.problem), std::string::npos) << c.fields << " gave: " << error;
    }
    // The limits themselves must still load. A whole number written with a fraction part,
    // 2147483647.0, is accepted for an int, and 2^63 - 1 must arrive exactly, which a detour
    // through double would round up to 2^63.
    dir.Write("data/Exact.json", R"({"type": "FindingsTable", "_rows": 2147483647.0, "_total": 9223372036854775807})");
    auto exact = runtime::Assets::Load<Table>("data/Exact.json");
    EXPECT_EQ(exact->_rows, 2147483647);
    EXPECT_EQ(exact->_total, INT64_MAX);

    // The same idea in scene text: 4294967305 is 2^32 + 9 and would wrap to the valid layer 9,
    // while 1e39 and -1e300 fit a double but not a float, whose limit is about 3.4e38. Layer and
    // position answer with their own messages instead of the general one.
    const Case scenes[] = {
        {R"({"id": "a", "layer": 4294967305})", "field 'layer': expected a layer number from 0 to 31"},
        {R"({"id": "a", "position": [1e39, 0, 0]})", "field 'position': expected [x, y, z]"},
        {R"({"id": "a", "components": [{"type": "FindingsFloat", "_speed": -1e300}]})",
         "field '_speed': number out of range"},
    };
    for (const Case& c : scenes) {
        std::string error;
        try {
            runtime::SceneLoader::LoadSceneText(std::string(R"({"objects": [)") + c.fields + "]}", "scenes/Wide.json");
        } catch (const runtime::LoadError& e) {
            error = e.what();
        }
        EXPECT_NE(error.find(c.problem), std::string::npos) << c.fields << " gave: " << error;
    }
}

// NaN compares false with every number, so a check that times do not run backwards would let it
// through; the parser has to ask for a finite time. The last text puts its bad time on the second
// line, after a valid action, to show that later lines are checked too.
TEST(FuzzFindingsScript, NonFiniteTimesAreRefused) {
    for (const char* text : {"nan tap-at 1 2", "inf up 1 1", "-inf down 1 1", "0 tap-at 1 1\nINFINITY tap X"}) {
        try {
            runtime::ScriptedInput::Parse(text, "in.txt");
            ADD_FAILURE() << "accepted: " << text;
        } catch (const runtime::ScriptError& error) {
            EXPECT_NE(std::string(error.what()).find("expected a time in seconds"), std::string::npos) << error.what();
        }
    }
}

}  // namespace
