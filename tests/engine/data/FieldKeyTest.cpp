/*
 * Checks single saved fields: when they read storage, when they write it and which file names they
 * accept. A field loads on its first read and then keeps its value in memory; with auto-save, a
 * changed value is written at once. Tests create several fields with the same key and file to
 * stand for restarts or for separate users of one entry. The last tests load assets that contain
 * such fields and expect bad file names and badly ordered ids to be refused.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "engine/data/FieldArray.h"
#include "engine/data/FieldKey.h"
#include "engine/data/FilesManager.h"
#include "engine/data/ObjectSaver.h"
#include "engine/exceptions/ArgumentException.h"
#include "engine/exceptions/ArgumentNullException.h"
#include "runtime/app/Application.h"
#include "runtime/assets/Assets.h"
#include "runtime/assets/FileSystem.h"
#include "runtime/assets/TypeRegistry.h"
#include "runtime/save/SaveFiles.h"
#include "tests/support/TestEngine.h"

using Engine::Data::FieldKey;
namespace fs = std::filesystem;

namespace upgrades {
// An empty type inside a namespace, used to see how a qualified type name turns into a file name.
struct Data {};
}  // namespace upgrades

namespace {

// A data asset with saved fields, as the economy assets have.
class SavedAsset : public runtime::Asset {
public:
    FieldKey<int> field;
    Engine::Data::FieldArray<int> array;
    // The names given here are the JSON keys under which the asset files below hold the two
    // members.
    void VisitFields(runtime::FieldVisitor& v) override {
        v.Visit("field", field);
        v.Visit("array", array);
    }
};

class FieldKeyTest : public ::testing::Test {
protected:
    std::string Dir() const { return m_Engine.DataDir().string() + "/data/"; }
    std::string File(const std::string& name) const { return Dir() + name + ".json"; }
    // The last write time, compared before and after a call to tell whether the file was written.
    fs::file_time_type Stamp(const std::string& name) const { return fs::last_write_time(File(name)); }
    testing_support::TestEngine m_Engine;
};

TEST_F(FieldKeyTest, MissingFileReadsAsDefault) {
    FieldKey<int> field("totalMoney", "money", 50, true);
    EXPECT_FALSE(field.hasValue());
    EXPECT_EQ(field.value(), 50);
    // The read counts as a load even though it found nothing, and it does not create the file.
    EXPECT_TRUE(field.isLoaded());
    EXPECT_FALSE(fs::exists(File("money")));
}

// Setting the same value again writes nothing.
TEST_F(FieldKeyTest, AutoSavedValueSurvivesRestart) {
    FieldKey<int> field("totalMoney", "money", 50, true);
    EXPECT_EQ(field.value(), 50);
    field.value(70);
    ASSERT_TRUE(fs::exists(File("money")));
    // The write time is moved an hour back, so that a rewrite would show even where file times are
    // coarse.
    fs::last_write_time(File("money"), fs::file_time_type::clock::now() - std::chrono::hours(1));
    auto before = Stamp("money");
    field.value(70);
    EXPECT_EQ(Stamp("money"), before);

    // A second field with the same key and file has no value in memory and must read storage, as
    // after a restart.
    FieldKey<int> restarted("totalMoney", "money", 50, true);
    EXPECT_TRUE(restarted.hasValue());
    EXPECT_EQ(restarted.value(), 70);
}

TEST_F(FieldKeyTest, WithoutAutoSaveTheValueStaysInMemory) {
    // Puts the default 1 into the file, so the fields below have a stored value to find.
    FieldKey<int>("player", "levels", 1, true).Save();
    FieldKey<int> field("player", "levels", 1, false);
    EXPECT_EQ(field.value(), 1);
    field.value(4);
    EXPECT_EQ(field.value(), 4);
    // A new field still reads 1, so the 4 stayed in memory. Its default 9 is used just for the key
    // "id", which the file does not have.
    EXPECT_EQ(FieldKey<int>("player", "levels", 9, false).value(), 1);
    EXPECT_EQ(FieldKey<int>("id", "levels", 9, false).value(), 9);
}

TEST_F(FieldKeyTest, LoadsOnceDeletedFileKeepsValue) {
    FieldKey<int>("id", "levels", 0, true).Save();
    runtime::SaveFiles::SaveInt("id", 3, File("levels"));
    FieldKey<int> field("id", "levels", 0, true);
    EXPECT_EQ(field.value(), 3);
    fs::remove(File("levels"));
    // The backup goes as well, so the 3 read afterwards can come from nowhere but memory.
    fs::remove(File("levels") + ".bak");
    EXPECT_EQ(field.value(), 3);
}

TEST_F(FieldKeyTest, WriteBeforeFirstReadStillLoadsStorage) {
    runtime::SaveFiles::SaveInt("random", 5, File("levels"));
    FieldKey<int> field("random", "levels", 0, false);
    field.value(2);
    // The held value serves as the default of the first read, which finds the stored one.
    EXPECT_EQ(field.value(), 5);
}

TEST_F(FieldKeyTest, SharedKeySharesStorageNotValues) {
    FieldKey<int> first("Selected", "store", 0, true);
    FieldKey<int> readEarly("Selected", "store", 0, true);
    FieldKey<int> readLate("Selected", "store", 0, true);
    EXPECT_EQ(readEarly.value(), 0);
    first.value(2);
    EXPECT_EQ(readEarly.value(), 0);
    // The early reader loaded 0 before the write and keeps it. This one reads for the first time
    // after the write and finds 2.
    EXPECT_EQ(readLate.value(), 2);
}

TEST_F(FieldKeyTest, FileNamesCheckedOnCreateAndUse) {
    try {
        FieldKey<int> field("key", "", 0, true);
        FAIL() << "expected an argument-null exception";
    } catch (const Engine::Exceptions::ArgumentNullException& error) {
        EXPECT_STREQ(error.what(), "The path file has a null value!.");
    }
    // Refused are the names "." and "..", and names that contain a slash, a backslash or a colon,
    // since those could lead outside the data directory.
    for (const char* bad : {"..", ".", "../escape", "/etc/passwd", "a/b", "a\\b", "c:x"})
        EXPECT_THROW(FieldKey<int>("key", bad, 0, true), Engine::Exceptions::ArgumentException) << bad;
    // Names loaded from an asset bypass the constructor; every use checks them.
    EXPECT_THROW(FieldKey<int>::FilePath("../escape"), Engine::Exceptions::ArgumentException);
    EXPECT_THROW(FieldKey<int>::FilePath(""), Engine::Exceptions::ArgumentNullException);
    // Dots within a name are allowed: "..hidden" is an ordinary file name, unlike "..", which is a
    // directory.
    for (const char* good : {"money", "Upgrades.12", "..hidden", "store_1"})
        EXPECT_NO_THROW(FieldKey<int>("key", good, 0, true)) << good;
}

TEST_F(FieldKeyTest, PathHelpers) {
    EXPECT_EQ(FieldKey<int>::FilePath("money"), Dir() + "money.json");
    EXPECT_EQ(Engine::Data::ObjectSaver::GetSavingPathDirectory(), Dir());
    EXPECT_EQ(Engine::Data::FilesManager::pathDirectory(), Dir());
    // The scope separator of upgrades::Data becomes a dot, and the given name follows directly
    // with nothing in between.
    EXPECT_EQ(Engine::Data::ObjectSaver::GetSavingPathFile<upgrades::Data>("Upgrades.12"),
              Dir() + "upgrades.DataUpgrades.12.json");
    // The directory is there although this test has saved nothing.
    EXPECT_TRUE(fs::is_directory(Dir()));
}

TEST_F(FieldKeyTest, UnsafeSaveFileNamesRefusedOnLoad) {
    runtime::TypeRegistry::Get().Register<SavedAsset>("SavedAsset");
    testing_support::TempDir assets;
    // The assets root is shared by the whole process, so the old value is kept here and restored
    // at the end.
    std::string root = runtime::FileSystem::AssetsRoot();
    runtime::FileSystem::SetAssetsRoot(assets.Path().string());
    assets.Write("data/good.json",
                 R"({"type": "SavedAsset", "field": {"m_FileName": "money", "m_Key": "k"}})");
    assets.Write("data/field.json",
                 R"({"type": "SavedAsset", "field": {"m_FileName": "../money", "m_Key": "k"}})");
    assets.Write("data/array.json",
                 R"({"type": "SavedAsset", "array": {"m_FileName": "/tmp/x", "m_Key": "k"}})");
    EXPECT_EQ(runtime::Assets::Load<SavedAsset>("data/good.json")->field.fileName(), "money");
    for (const char* bad : {"data/field.json", "data/array.json"}) {
        try {
            runtime::Assets::Load(bad);
            // Records the failure and carries on. FAIL would return from the test and leave the
            // assets root pointing at the temporary directory.
            ADD_FAILURE() << bad;
        } catch (const runtime::LoadError& error) {
            // The message must name the field, which shows that the load failed over the file name
            // and not for some other reason.
            EXPECT_NE(std::string(error.what()).find("m_FileName"), std::string::npos) << error.what();
        }
    }
    runtime::FileSystem::SetAssetsRoot(root);
    runtime::Assets::Clear();
}

TEST_F(FieldKeyTest, UnorderedOrDuplicateIdsAreRefused) {
    runtime::TypeRegistry::Get().Register<SavedAsset>("SavedAsset");
    testing_support::TempDir assets;
    std::string root = runtime::FileSystem::AssetsRoot();
    runtime::FileSystem::SetAssetsRoot(assets.Path().string());
    // Writes an asset whose array has exactly these ids in this order. Ids 0 and 2 give two
    // elements with the keys Bought0 and Bought2.
    auto write = [&assets](const std::string& path, const std::vector<int>& ids) {
        std::string elements;
        for (int id : ids)
            elements += (elements.empty() ? "" : ", ") + std::string(R"({"m_ID": )") + std::to_string(id) +
                        R"(, "m_Field": {"m_FileName": "skins", "m_Key": "Bought)" + std::to_string(id) + R"("}})";
        assets.Write(path, R"({"type": "SavedAsset", "array": {"m_FileName": "skins", "m_Key": "Bought",
                                                              "m_Elements": [)" + elements + "]}}");
    };
    struct Case {
        const char* path;
        std::vector<int> ids;
        bool loads;
    };
    // Gaps are fine, so 0, 2, 7 loads. The others break strict ascent: 0 after 2, 1 after 1, and 2
    // after 3.
    const Case cases[] = {{"data/sparse.json", {0, 2, 7}, true},
                          {"data/shuffled.json", {2, 0, 1, 1}, false},
                          {"data/twice.json", {0, 1, 1}, false},
                          {"data/down.json", {0, 3, 2}, false}};
    for (const Case& c : cases) {
        write(c.path, c.ids);
        try {
            auto asset = runtime::Assets::Load<SavedAsset>(c.path);
            // Both outcomes check the flag: a bad list that loads fails here, and a good list that
            // throws fails in the handler.
            EXPECT_TRUE(c.loads) << c.path;
            EXPECT_EQ(asset->array.Elements().size(), c.ids.size());
        } catch (const runtime::LoadError& error) {
            EXPECT_FALSE(c.loads) << c.path << ": " << error.what();
            std::string message = error.what();
            // The message has to lead to the mistake: it names the asset file, the path of the
            // field inside it and the rule that was broken.
            EXPECT_NE(message.find(c.path), std::string::npos) << message;
            EXPECT_NE(message.find("array.m_Elements"), std::string::npos) << message;
            EXPECT_NE(message.find("strictly ascending"), std::string::npos) << message;
        }
    }
    runtime::FileSystem::SetAssetsRoot(root);
    runtime::Assets::Clear();
}

}  // namespace
