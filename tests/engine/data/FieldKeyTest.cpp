#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "engine/data/FieldKey.h"
#include "engine/data/FilesManager.h"
#include "engine/data/ObjectSaver.h"
#include "engine/exceptions/ArgumentException.h"
#include "engine/exceptions/ArgumentNullException.h"
#include "runtime/app/Application.h"
#include "runtime/save/SaveFiles.h"
#include "tests/support/TestEngine.h"

using Engine::Data::FieldKey;
namespace fs = std::filesystem;

namespace upgrades {
struct Data {};
}  // namespace upgrades

namespace {

class FieldKeyTest : public ::testing::Test {
protected:
    std::string Dir() const { return m_Engine.DataDir().string() + "/data/"; }
    std::string File(const std::string& name) const { return Dir() + name + ".json"; }
    fs::file_time_type Stamp(const std::string& name) const { return fs::last_write_time(File(name)); }
    testing_support::TestEngine m_Engine;
};

TEST_F(FieldKeyTest, MissingFileReadsAsDefault) {
    FieldKey<int> field("totalMoney", "money", 50, true);
    EXPECT_FALSE(field.hasValue());
    EXPECT_EQ(field.value(), 50);
    EXPECT_TRUE(field.isLoaded());
    EXPECT_FALSE(fs::exists(File("money")));
}

TEST_F(FieldKeyTest, AutoSavedValueSurvivesARestartAndSameValueWritesNothing) {
    FieldKey<int> field("totalMoney", "money", 50, true);
    EXPECT_EQ(field.value(), 50);
    field.value(70);
    ASSERT_TRUE(fs::exists(File("money")));
    fs::last_write_time(File("money"), fs::file_time_type::clock::now() - std::chrono::hours(1));
    auto before = Stamp("money");
    field.value(70);
    EXPECT_EQ(Stamp("money"), before);

    FieldKey<int> restarted("totalMoney", "money", 50, true);
    EXPECT_TRUE(restarted.hasValue());
    EXPECT_EQ(restarted.value(), 70);
}

TEST_F(FieldKeyTest, WithoutAutoSaveTheValueStaysInMemory) {
    FieldKey<int>("player", "levels", 1, true).Save();
    FieldKey<int> field("player", "levels", 1, false);
    EXPECT_EQ(field.value(), 1);
    field.value(4);
    EXPECT_EQ(field.value(), 4);
    EXPECT_EQ(FieldKey<int>("player", "levels", 9, false).value(), 1);
    EXPECT_EQ(FieldKey<int>("id", "levels", 9, false).value(), 9);
}

TEST_F(FieldKeyTest, LoadsOnceSoADeletedFileStillReadsTheHeldValue) {
    FieldKey<int>("id", "levels", 0, true).Save();
    runtime::SaveFiles::SaveInt("id", 3, File("levels"));
    FieldKey<int> field("id", "levels", 0, true);
    EXPECT_EQ(field.value(), 3);
    fs::remove(File("levels"));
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

TEST_F(FieldKeyTest, TwoFieldsWithOneKeyShareStorageButNotTheirHeldValues) {
    FieldKey<int> first("Selected", "store", 0, true);
    FieldKey<int> readEarly("Selected", "store", 0, true);
    FieldKey<int> readLate("Selected", "store", 0, true);
    EXPECT_EQ(readEarly.value(), 0);
    first.value(2);
    EXPECT_EQ(readEarly.value(), 0);
    EXPECT_EQ(readLate.value(), 2);
}

TEST_F(FieldKeyTest, FileNamesAreCheckedAtConstructionAndUse) {
    try {
        FieldKey<int> field("key", "", 0, true);
        FAIL() << "expected an argument-null exception";
    } catch (const Engine::Exceptions::ArgumentNullException& error) {
        EXPECT_STREQ(error.what(), "The path file has a null value!.");
    }
    for (const char* bad : {"..", ".", "../escape", "/etc/passwd", "a/b", "a\\b", "c:x"})
        EXPECT_THROW(FieldKey<int>("key", bad, 0, true), Engine::Exceptions::ArgumentException) << bad;
    // Names loaded from an asset bypass the constructor; every use checks them.
    EXPECT_THROW(FieldKey<int>::FilePath("../escape"), Engine::Exceptions::ArgumentException);
    EXPECT_THROW(FieldKey<int>::FilePath(""), Engine::Exceptions::ArgumentNullException);
    for (const char* good : {"money", "Upgrades.12", "..hidden", "store_1"})
        EXPECT_NO_THROW(FieldKey<int>("key", good, 0, true)) << good;
}

TEST_F(FieldKeyTest, PathHelpers) {
    EXPECT_EQ(FieldKey<int>::FilePath("money"), Dir() + "money.json");
    EXPECT_EQ(Engine::Data::ObjectSaver::GetSavingPathDirectory(), Dir());
    EXPECT_EQ(Engine::Data::FilesManager::pathDirectory(), Dir());
    EXPECT_EQ(Engine::Data::ObjectSaver::GetSavingPathFile<upgrades::Data>("Upgrades.12"),
              Dir() + "upgrades.DataUpgrades.12.json");
    EXPECT_TRUE(fs::is_directory(Dir()));
}

}  // namespace
