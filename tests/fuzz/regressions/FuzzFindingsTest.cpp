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

class Table : public runtime::Asset {
public:
    void VisitFields(runtime::FieldVisitor& v) override {
        v.Visit("_spawn", _spawn);
        v.Visit("_rows", _rows);
    }
    std::shared_ptr<runtime::Template> _spawn;
    int _rows = 0;
};

class Spawner : public runtime::Component {
public:
    void VisitFields(runtime::FieldVisitor& v) override {
        runtime::Component::VisitFields(v);
        v.Visit("_table", _table);
    }
    std::shared_ptr<Table> _table;
};

class FuzzFindings : public ::testing::Test {
protected:
    void SetUp() override {
        runtime::TypeRegistry::Get().Register<Table>("FindingsTable");
        runtime::TypeRegistry::Get().Register<Spawner>("FindingsSpawner");
        previousRoot = runtime::FileSystem::AssetsRoot();
        runtime::FileSystem::SetAssetsRoot(dir.Path().string());
        runtime::Assets::Clear();
    }
    void TearDown() override {
        runtime::Assets::Clear();
        runtime::FileSystem::SetAssetsRoot(previousRoot);
    }
    testing_support::TestEngine engine;
    testing_support::TempDir dir;
    std::string previousRoot;
};

TEST_F(FuzzFindings, TemplateCheckedAgainstARefusedAssetIsNotKept) {
    // The table names the template, the template names the half-read table, then the table is
    // refused for a field that comes later.
    dir.Write("data/Table.json", R"({"type": "FindingsTable", "_spawn": "templates/Spawn.json", "_rows": "many"})");
    dir.Write("templates/Spawn.json", R"({"id": "s", "components": [{"type": "FindingsSpawner", "_table": "data/Table.json"}]})");
    EXPECT_THROW(runtime::Assets::Load("data/Table.json"), runtime::LoadError);
    // Refused when named, like any template with a refused part, rather than later when copied.
    std::string error;
    try {
        runtime::Assets::LoadTemplate("templates/Spawn.json");
    } catch (const runtime::LoadError& e) {
        error = e.what();
    }
    EXPECT_NE(error.find("data/Table.json"), std::string::npos) << error;
}

TEST_F(FuzzFindings, NumberTooLargeForADoubleIsAMalformedFile) {
    try {
        runtime::SceneLoader::LoadSceneText(R"({"objects": [{"id": "a", "position": [1e999, 0, 0]}]})", "scenes/Big.json");
        FAIL() << "loaded";
    } catch (const runtime::LoadError& error) {
        EXPECT_EQ(std::string(error.what()).rfind("scenes/Big.json: malformed JSON", 0), 0u) << error.what();
    }
    dir.Write("data/Big.json", R"({"type": "FindingsTable", "_rows": -1e999})");
    EXPECT_THROW(runtime::Assets::Load("data/Big.json"), runtime::LoadError);
}

TEST(FuzzFindingsScript, TimesThatAreNotFiniteNumbersAreRefused) {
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
