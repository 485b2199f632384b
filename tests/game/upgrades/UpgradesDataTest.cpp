/*
 * Checks the saved upgrade record: how it steps, when it is written, who is told and how it is
 * found again. A small asset file is written to a temporary folder, which becomes the assets root
 * for the length of a test. Loading it again with the cache cleared gives a new object that has to
 * read its record from disk, which is how the tests see what was saved.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <vector>

#include "engine/exceptions/ArgumentException.h"
#include "game/upgrades/UpgradesData.h"
#include "game/upgrades/UpgradesLibrary.h"
#include "runtime/assets/Assets.h"
#include "runtime/assets/FileSystem.h"
#include "runtime/save/SaveFiles.h"
#include "tests/support/TestEngine.h"

using upgrades::Data;
using upgrades::UpgradesData;
using upgrades::UpgradeType;

namespace {

class UpgradesDataTest : public ::testing::Test {
protected:
    // Without the clear the cache could hand back the object already in memory, and a missing save
    // would go unnoticed.
    std::shared_ptr<UpgradesData> Load() {
        runtime::Assets::Clear();
        return runtime::Assets::Load<UpgradesData>("data/upgrades/TestUpgrades.json");
    }
    void SetUp() override {
        upgrades::RegisterUpgradesLibrary();
        m_Assets.Write("data/upgrades/TestUpgrades.json",
                       R"({"type": "UpgradesData", "initHeadSize": 5, "initHeadRange": 6})");
        // The assets root is shared by the whole process, so the old one is kept for TearDown to
        // restore.
        m_Root = runtime::FileSystem::AssetsRoot();
        runtime::FileSystem::SetAssetsRoot(m_Assets.Path().string());
    }
    void TearDown() override {
        runtime::FileSystem::SetAssetsRoot(m_Root);
        runtime::Assets::Clear();
    }
    testing_support::TestEngine m_Engine;
    testing_support::TempDir m_Assets;
    std::string m_Root;
};

TEST_F(UpgradesDataTest, StepsSaveThenNotifyTheWholeRecord) {
    auto data = Load();
    std::vector<Data> heard;
    data->onUpdate.push_back([&](const Data& record) {
        // Saved before the listeners hear of it.
        auto again = Load();
        EXPECT_EQ(again->data(), record);
        heard.push_back(record);
    });
    // An upgrade adds 10. The record starts at (0, 0) even though the asset has initial sizes 5
    // and 6; those come in with ResetData.
    data->Upgrade(UpgradeType::Size);
    EXPECT_EQ(data->data(), Data(10, 0));
    data->Upgrade(UpgradeType::Range);
    // A type outside the enum changes nothing but still notifies, which is why (10, 10) is heard
    // twice.
    data->Upgrade(static_cast<UpgradeType>(9));
    EXPECT_EQ(heard, (std::vector<Data>{Data(10, 0), Data(10, 10), Data(10, 10)}));
}

TEST_F(UpgradesDataTest, RecordIsFoundAgainInTheNextRun) {
    auto data = Load();
    std::string key = data->GetKey();
    data->Upgrade(UpgradeType::Range);
    data->Upgrade(UpgradeType::Range);
    // A fresh load stands for the next run: another instance id, the same key.
    auto next = Load();
    EXPECT_NE(next->GetInstanceId(), data->GetInstanceId());
    // The key names the save file, so it must not depend on the instance id, which differs from
    // load to load.
    EXPECT_EQ(next->GetKey(), key);
    EXPECT_EQ(next->data(), Data(0, 20));
    EXPECT_EQ(next->SavePath(), m_Engine.DataDir().string() + "/data/upgrades.Data" + key + ".json");
    EXPECT_TRUE(std::filesystem::exists(next->SavePath()));
}

TEST_F(UpgradesDataTest, ResetAndLookAhead) {
    auto data = Load();
    // The result is the asset's initial values, 5 and 6, and the 123 passed in does not show in
    // it.
    data->ResetData(123);
    EXPECT_EQ(data->data(), Data(5, 6));
    EXPECT_EQ(Load()->data(), Data(5, 6));
    // Gives the value after one more step, 6 + 10 and 5 + 10, and leaves the record as it was.
    EXPECT_EQ(data->GetDataByType(UpgradeType::Range), 16);
    EXPECT_EQ(data->GetDataByType(UpgradeType::Size), 15);
    EXPECT_EQ(data->data(), Data(5, 6));
    // Unlike Upgrade, which accepts an unknown type, looking ahead has no value to return for one
    // and throws.
    EXPECT_THROW(data->GetDataByType(static_cast<UpgradeType>(2)), Engine::Exceptions::ArgumentException);
}

}  // namespace
