/*
 * Checks an array of saved int fields, the JSON converter that carries such arrays and fields, and
 * the helpers that search and extend sorted lists. An array takes a base key, a file name, a
 * starting count and an auto-save flag, and makes further elements when an index is first used.
 * The tests look into the save file through SaveFiles, which separates a value held in memory from
 * one really written.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "engine/data/FieldArray.h"
#include "engine/data/IBinarySearchExtensions.h"
#include "engine/data/JsonConverter.h"
#include "runtime/log/Log.h"
#include "runtime/save/SaveFiles.h"
#include "tests/support/TestEngine.h"

using Engine::Data::FieldArray;
namespace fs = std::filesystem;

namespace {

// Lists the elements that exist, in the array's own order, so gaps and misplaced insertions show.
std::vector<int> Ids(const FieldArray<int>& array) {
    std::vector<int> ids;
    for (const auto& element : array.Elements()) ids.push_back(element.id());
    return ids;
}

class FieldArrayTest : public ::testing::Test {
protected:
    // The arrays are given only the name "store"; this is the full path where their values are
    // expected.
    std::string File() const { return m_Engine.DataDir().string() + "/data/store.json"; }
    testing_support::TestEngine m_Engine;
};

TEST_F(FieldArrayTest, ElementKeysAreBaseKeyPlusIndex) {
    FieldArray<int> bought("Bought", "store", 3, true);
    EXPECT_EQ(Ids(bought), (std::vector<int>{0, 1, 2}));
    for (int i = 0; i < 3; ++i) EXPECT_EQ(bought.GetFieldKey(i).Key(), "Bought" + std::to_string(i));
    bought.Set(1, 1);
    // An explicit save writes all three elements, including the two that were never set.
    bought.Save();
    for (const char* key : {"Bought0", "Bought1", "Bought2"})
        EXPECT_TRUE(runtime::SaveFiles::HasKey(key, File()));
    EXPECT_EQ(runtime::SaveFiles::LoadInt("Bought1", File(), -1), 1);
}

// Reading index seven, then writing five: order kept, nothing written.
TEST_F(FieldArrayTest, ReadSevenWriteFiveKeepsOrder) {
    // Stored before the array exists and beyond its starting count of 3, so the value can only
    // come from the file when index 7 is first read.
    runtime::SaveFiles::SaveInt("Bought7", 4, File());
    FieldArray<int> bought("Bought", "store", 3, true);

    EXPECT_EQ(bought[7], 4);
    // Reading an index with nothing stored gives 0 and still adds the element; index 6, never
    // touched, is not filled in.
    EXPECT_EQ(bought[8], 0);
    EXPECT_EQ(Ids(bought), (std::vector<int>{0, 1, 2, 7, 8}));
    EXPECT_EQ(bought.GetFieldKey(7).Key(), "Bought7");

    bought.Set(5, 1);
    EXPECT_EQ(Ids(bought), (std::vector<int>{0, 1, 2, 5, 7, 8}));
    EXPECT_FALSE(runtime::SaveFiles::HasKey("Bought5", File()));
    // The written value is the new field's default: its first read still loads storage.
    EXPECT_EQ(bought[5], 1);
    // Setting the value the field already holds writes nothing; the change to 2 below is what
    // triggers the auto-save.
    bought.Set(5, 1);
    EXPECT_FALSE(runtime::SaveFiles::HasKey("Bought5", File()));
    bought.Set(5, 2);
    EXPECT_EQ(runtime::SaveFiles::LoadInt("Bought5", File(), -1), 2);
}

TEST_F(FieldArrayTest, FieldAddressesSurviveInsertions) {
    FieldArray<int> bought("Bought", "store", 2, false);
    auto* second = &bought.GetFieldKey(1);
    // Adds 48 elements, from 50 down to 3, each one landing right behind element 1. A field held
    // by address must not move while the array grows.
    for (int i = 50; i > 2; --i) bought.FindElement(i);
    EXPECT_EQ(&bought.GetFieldKey(1), second);
}

TEST_F(FieldArrayTest, RoundTripsThroughItsEditorFields) {
    FieldArray<int> bought("Bought", "store", 2, true);
    bought.FindElement(4);
    std::string text = Engine::utility::JsonConverter::ObjectToJson(bought);
    FieldArray<int> copy;
    ASSERT_TRUE(Engine::utility::JsonConverter::JsonToObject(copy, text));
    EXPECT_EQ(copy.Key(), "Bought");
    EXPECT_EQ(copy.FileName(), "store");
    EXPECT_EQ(Ids(copy), (std::vector<int>{0, 1, 4}));
    EXPECT_EQ(copy.GetFieldKey(4).Key(), "Bought4");
    EXPECT_TRUE(copy.GetFieldKey(4).autoSave());
}

TEST(JsonConverter, FailuresWarnAndReport) {
    std::vector<std::string> warnings;
    int token =
        runtime::Log::Subscribe([&](const std::string& text, const std::string&, runtime::LogKind kind) {
            if (kind == runtime::LogKind::Warning) warnings.push_back(text);
        });
    runtime::Log::SetEchoToStderr(false);
    Engine::Data::FieldKey<int> field;
    EXPECT_FALSE(Engine::utility::JsonConverter::JsonToObject(
        field, "{\"m_FileName\": \"f\", \"m_Key\": \"k\", \"m_Value\": \"x\"}"));
    // A failed conversion is not rolled back: fields read before the bad one keep their new
    // values.
    EXPECT_EQ(field.Key(), "k");  // set before the failing field
    EXPECT_FALSE(Engine::utility::JsonConverter::JsonToObject(field, "not json"));
    runtime::Log::Unsubscribe(token);
    ASSERT_EQ(warnings.size(), 2u);
    // rfind with position 0 tests for a prefix without searching the rest of the text.
    EXPECT_EQ(warnings[0].rfind("Error: ", 0), 0u);
}

TEST(IBinarySearchExtensions, FindsOrGivesInsertPosition) {
    using Engine::Data::IBinarySearchExtensions;
    std::vector<int> list{1, 3, 5, 9};
    struct Case {
        int value;
        bool found;
        int index;
    };
    // For a missing value the index is where it would be inserted: 4 belongs at 2, before the 5,
    // and 10 at 4, one past the end.
    for (Case c :
         {Case{1, true, 0}, Case{9, true, 3}, Case{0, false, 0}, Case{4, false, 2}, Case{10, false, 4}}) {
        int index = -1;
        EXPECT_EQ(IBinarySearchExtensions::TryToFindItem(list, c.value, index), c.found) << c.value;
        EXPECT_EQ(index, c.index) << c.value;
    }
    IBinarySearchExtensions::InsertSortedList(list, 4);
    // The list already holds 5, so it stays unchanged; duplicates are not added.
    IBinarySearchExtensions::InsertSortedList(list, 5);
    EXPECT_EQ(list, (std::vector<int>{1, 3, 4, 5, 9}));
    std::vector<int> descending{9, 5, 1};
    // The comparer must match the list's order: b - a sorts downwards, which puts 3 between 5 and
    // 1.
    IBinarySearchExtensions::InsertSortedList<int>(descending, 3,
                                                   [](const int& a, const int& b) { return b - a; });
    EXPECT_EQ(descending, (std::vector<int>{9, 5, 3, 1}));
}

}  // namespace
