/*
 * Checks the key and value maps that progress events are turned into, along with the purchase
 * constructors and the enum naming. The three progress types share eight leading keys, and the
 * failed and completed ones append their own result keys after them. Key order, value type and the
 * presence of absent texts are pinned as well as the values.
 */
#include <gtest/gtest.h>

#include "apps/events/EventEnums.h"
#include "apps/events/InAppInfo.h"
#include "apps/events/ProgressCompletedInfo.h"
#include "apps/events/ProgressFailedInfo.h"

namespace apps_test {
namespace {

using apps::EventValue;

// Takes the keys in iteration order, so comparing the result checks their order as well as their
// presence.
std::vector<std::string> Keys(const apps::EventDictionary& map) {
    std::vector<std::string> keys;
    for (const auto& [key, value] : map) keys.push_back(key);
    return keys;
}

const std::vector<std::string> kBaseKeys{"level_number", "level_name",   "level_count", "level_diff",
                                         "level_loop",   "level_random", "level_type",  "game_mode"};

TEST(ProgressInfoTest, StartMapHasEightKeysInOrder) {
    apps::ProgressStartInfo info(7, "Forest", 30, "hard", 2, true, "boss", "classic");
    auto map = info.ToDictionary();
    EXPECT_EQ(Keys(*map), kBaseKeys);
    // The integer is given as int64_t because the value carries its type: index() below tells an
    // integer from a boolean.
    EXPECT_EQ(*map->Find("level_number"), EventValue(int64_t{7}));
    EXPECT_EQ(*map->Find("level_name"), EventValue(std::string("Forest")));
    EXPECT_EQ(*map->Find("level_loop"), EventValue(int64_t{2}));
    // 1 or 0, never a boolean.
    EXPECT_EQ(*map->Find("level_random"), EventValue(int64_t{1}));
    // The false case compares only the held type, since index() says nothing about the value.
    EXPECT_EQ(
        apps::ProgressStartInfo(1, "", 0, "", 0, false, "", "").ToDictionary()->Find("level_random")->index(),
        EventValue(int64_t{0}).index());
}

TEST(ProgressInfoTest, FailedMapHas13KeysEndingInLose) {
    apps::ProgressFailedInfo info(3, "L", 1, "d", 0, false, "t", "m", "00:42", "Death", 0, 1);
    auto map = info.ToDictionary();
    auto expected = kBaseKeys;
    // Eight shared keys plus these five make 13. The type itself supplies "lose", as no
    // constructor argument carries a result, and the final argument, 1, ends up under continue.
    expected.insert(expected.end(), {"time", "reason", "result", "progress", "continue"});
    EXPECT_EQ(Keys(*map), expected);
    EXPECT_EQ(map->Size(), 13u);
    EXPECT_EQ(*map->Find("reason"), EventValue(std::string("Death")));
    EXPECT_EQ(*map->Find("result"), EventValue(std::string("lose")));
    EXPECT_EQ(*map->Find("continue"), EventValue(int64_t{1}));
}

TEST(ProgressInfoTest, CompletedMapHas12KeysEndingInWin) {
    apps::ProgressCompletedInfo info(3, "L", 1, "d", 0, false, "t", "m", "00:42", 100, 0);
    auto map = info.ToDictionary();
    auto expected = kBaseKeys;
    // Four keys follow the shared eight, because this map has no reason key: 8 + 4 = 12.
    expected.insert(expected.end(), {"time", "result", "progress", "continue"});
    EXPECT_EQ(Keys(*map), expected);
    EXPECT_EQ(*map->Find("result"), EventValue(std::string("win")));
    EXPECT_EQ(*map->Find("progress"), EventValue(int64_t{100}));
}

TEST(ProgressInfoTest, AbsentTextsStayInTheMapAsNull) {
    apps::ProgressFailedInfo info(1, std::nullopt, 0, std::nullopt, 0, false, std::nullopt, std::nullopt,
                                  std::nullopt, std::nullopt, 0, 0);
    auto map = info.ToDictionary();
    EXPECT_EQ(map->Size(), 13u);
    // An absent text keeps its key and holds null, so the map has 13 keys whether or not the texts
    // are given, and the JSON writes a literal null.
    for (const char* key : {"level_name", "level_diff", "level_type", "game_mode", "time", "reason"})
        EXPECT_EQ(*map->Find(key), EventValue(nullptr)) << key;
    EXPECT_EQ(map->ToJson().find("\"level_name\":null") != std::string::npos, true);
}

TEST(ProgressInfoTest, PurchaseConstructors) {
    apps::InAppInfo shortForm("coins", "USD", 1.99, "consumable");
    EXPECT_EQ(shortForm.Quantity, "1");
    EXPECT_EQ(shortForm.Receipt, "Null");
    EXPECT_EQ(shortForm.SignatureAndTransactionID, "Null");
    // Quantity is a text and comes before the price in this form, while the short form takes the
    // price third.
    apps::InAppInfo full("gems", "EUR", "3", 4.5, "consumable", "r", "s");
    EXPECT_EQ(full.Quantity, "3");
    EXPECT_DOUBLE_EQ(full.Price, 4.5);
    EXPECT_EQ(full.Receipt, "r");
}

TEST(ProgressInfoTest, EnumNamesAndUnnamedNumbers) {
    EXPECT_EQ(apps::NameOf(apps::SessionStatue::Started), "Started");
    EXPECT_EQ(apps::NameOf(apps::EventADSName::video_ads_watch), "video_ads_watch");
    EXPECT_EQ(apps::NameOf(apps::AdType::interstitial), "interstitial");
    // A number without a name is returned as its decimal text rather than raising an error.
    EXPECT_EQ(apps::NameOf(static_cast<apps::AdType>(3)), "3");
    EXPECT_EQ(apps::NameOf(static_cast<apps::ErrorSeverity>(9)), "9");
    EXPECT_EQ(apps::NameOf(apps::EventADSResult::not_available), "not_available");
    EXPECT_EQ(apps::NameOf(apps::BannerPosition::BOTTOM), "BOTTOM");
    EXPECT_EQ(static_cast<int>(apps::ProgressionStatus::Fail), 3);
}

}  // namespace
}  // namespace apps_test
