/*
 * Loads an upgrade from JSON files in a temporary folder and checks that the values reach the
 * running object through two steps of references: object to upgrade data, then data to stages and
 * curves. The assets root and the loaded assets are static state shared with other tests, so the
 * closing lines restore the root and clear the assets.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/balance/BalanceLibrary.h"
#include "engine/balance/CustomBalance.h"
#include "engine/data/JsonConverter.h"
#include "engine/upgrade/UpgradeData.h"
#include "engine/upgrade/UpgradeLibrary.h"
#include "engine/upgrade/UpgradeObject.h"
#include "runtime/assets/Assets.h"
#include "runtime/assets/FileSystem.h"
#include "tests/support/TestEngine.h"

using namespace Engine;

namespace {

// An upgrade asset naming its stage and curve assets by path, and an upgrade object naming it.
TEST(UpgradeAssets, LoadThroughTheirFieldRegistration) {
    testing_support::TestEngine engine;
    RegisterUpgradeLibrary();
    RegisterBalanceLibrary();
    testing_support::TempDir assets;
    std::string root = runtime::FileSystem::AssetsRoot();
    runtime::FileSystem::SetAssetsRoot(assets.Path().string());
    assets.Write("data/up/Stage0.json", R"({"type": "UpgradeInfo", "StartLevel": 0})");
    assets.Write("data/up/Stage3.json", R"({"type": "UpgradeInfo", "StartLevel": 3})");
    assets.Write("data/up/Damage.json",
                 R"({"type": "CustomBalance", "_name": "Damage", "iterativeType": 1, "Values": [1, 2, 4]})");
    assets.Write("data/up/Speed.json",
                 R"({"type": "LinearBalance", "_name": "Speed", "InitValue": 2, "Coefficient": 0.5})");
    // InitLevel and m_Value differ, so the level check below tells which one the object reports:
    // the stored 3, not the initial 2.
    assets.Write("data/up/Sword.json", R"({
        "type": "UpgradeData", "InitLevel": 2,
        "Level": {"m_AutoSave": true, "m_FileName": "sword", "m_Key": "Level", "m_Value": 3},
        "UpgradeInfo": ["data/up/Stage0.json", "data/up/Stage3.json"],
        "BalanceInfo": ["data/up/Damage.json", "data/up/Speed.json"]})");

    auto upgrade = std::make_shared<UpgradeObject>();
    ASSERT_TRUE(utility::JsonConverter::JsonToObject(
        *upgrade, R"({"_name": "Sword", "UpgradeData": "data/up/Sword.json"})"));
    // Wake refuses an object without upgrade data, so it has to follow the JSON load.
    upgrade->Wake();
    EXPECT_EQ(upgrade->Name(), "Sword");
    EXPECT_EQ(upgrade->Level(), 3);
    EXPECT_EQ(upgrade->GetCurrentUpgradeInfo()->StartLevel, 3);
    // Index 4 lies past the three values; the expected 2 is what wrapping round gives, 4 % 3 = 1
    // and Values[1] = 2.
    EXPECT_EQ(upgrade->GetBalanceInfo("Damage")->GetValue(4), 2.f);
    // The line starts at 2 and gains 0.5 per level: 2 + 0.5 * 4 = 4.
    EXPECT_EQ(upgrade->GetBalanceInfo("Speed")->GetValue(4), 4.f);
    upgrade->MakeUpgrade();
    EXPECT_EQ(runtime::Assets::Load<UpgradeData>("data/up/Sword.json")->Level.value(), 4);

    runtime::FileSystem::SetAssetsRoot(root);
    runtime::Assets::Clear();
}

}  // namespace
