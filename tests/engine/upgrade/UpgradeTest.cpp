/*
 * Exercises upgrades built in code: choosing a stage and a curve for the current level, raising
 * the level, and the errors for missing pieces. The fixture prepares the data, wraps it in an
 * upgrade object, then injects and wakes it, so its tests start at level 1 with a working save
 * target. Tests move the level either directly through the data or through MakeUpgrade, which also
 * saves and notifies listeners. The last tests cover the free helpers without the fixture.
 */
#include <gtest/gtest.h>

#include <climits>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/balance/CustomBalance.h"
#include "engine/data/JsonConverter.h"
#include "engine/di/DIContainer.h"
#include "engine/exceptions/ArgumentOutOfRangeException.h"
#include "engine/exceptions/NullReferenceException.h"
#include "engine/upgrade/EngineExtension.h"
#include "engine/upgrade/UpgradeData.h"
#include "engine/upgrade/UpgradeDataExtension.h"
#include "engine/upgrade/UpgradeObject.h"
#include "runtime/save/SaveFiles.h"
#include "runtime/scene/GameObject.h"
#include "tests/support/TestEngine.h"

using namespace Engine;

namespace {

class LevelListener : public runtime::Object, public IUpgraded {
public:
    // Keeps levels in arrival order, so a test can check how many notifications came as well as
    // their values.
    void OnUpgrade(int level) override { m_Levels.push_back(level); }
    std::vector<int> m_Levels;
};

std::shared_ptr<UpgradeInfo> Stage(int startLevel) {
    auto stage = std::make_shared<UpgradeInfo>();
    stage->StartLevel = startLevel;
    return stage;
}

std::shared_ptr<CustomBalance> Curve(const std::string& name, float value) {
    auto curve = std::make_shared<CustomBalance>();
    // The name is pasted into the JSON unescaped, so it must not contain quotes or backslashes.
    EXPECT_TRUE(utility::JsonConverter::JsonToObject(*curve, "{\"_name\": \"" + name + "\"}"));
    *curve->Values = {value};
    return curve;
}

class UpgradeTest : public ::testing::Test {
protected:
    void SetUp() override {
        m_Data = std::make_shared<UpgradeData>();
        // Must be set before the reset, which copies InitLevel into the stored level.
        m_Data->InitLevel = 1;
        UpgradeDataExtension::ResetUpgradeData(*m_Data, "upgrades");
        m_Upgrade = std::make_shared<UpgradeObject>("Speed", m_Data);
        m_Upgrade->Inject();
        m_Upgrade->Wake();
    }
    // Declared first, so the engine is built before the data and the upgrade and destroyed after
    // them.
    testing_support::TestEngine m_Engine;
    std::shared_ptr<UpgradeData> m_Data;
    std::shared_ptr<UpgradeObject> m_Upgrade;
};

TEST_F(UpgradeTest, StagesApplyFromTheirStartLevel) {
    m_Data->upgradeInfo = {Stage(0), Stage(5), Stage(10)};
    struct Case {
        int level;
        size_t stage;
    };
    // The stage chosen is the last one whose StartLevel is not above the level: 4 still gives the
    // stage starting at 0, 5 gives the next, and 99 stays on the stage starting at 10.
    for (Case c : {Case{0, 0}, Case{4, 0}, Case{5, 1}, Case{9, 1}, Case{10, 2}, Case{99, 2}}) {
        m_Data->Level.value(c.level);
        EXPECT_EQ(m_Upgrade->GetCurrentUpgradeInfo(), m_Data->upgradeInfo[c.stage]) << c.level;
    }
    // The list is not empty, but its one stage starts at 1, so level 0 has no stage to fall back
    // on and the lookup throws.
    m_Data->upgradeInfo = {Stage(1)};
    m_Data->Level.value(0);
    try {
        m_Upgrade->GetCurrentUpgradeInfo();
        FAIL();
    } catch (const std::runtime_error& error) {
        EXPECT_STREQ(error.what(), "There is no elements of UpgradeInfo!...");
    }
    // With one stage, 0 is the only valid index, so 1 is just past the end.
    try {
        m_Upgrade->GetUpgradeInfo(1);
        FAIL();
    } catch (const Exceptions::ArgumentOutOfRangeException& error) {
        EXPECT_EQ(error.ParamName(), "The index of UpgradeInfo");
    }
}

TEST_F(UpgradeTest, CurvesByNameAreCaseSensitiveClones) {
    auto speed = Curve("Speed", 3.f);
    m_Data->balanceInfo = {Curve("Power", 1.f), speed};
    // An unknown name gives null and does not throw, so callers have to check the result.
    EXPECT_EQ(m_Upgrade->GetBalanceInfo("speed"), nullptr);
    auto clone = m_Upgrade->GetBalanceInfo("Speed");
    ASSERT_NE(clone, nullptr);
    EXPECT_NE(clone.get(), speed.get());
    EXPECT_EQ(clone->GetValue(0), 3.f);
    // Changing the returned curve must leave the asset's own curve untouched, since other lookups
    // start from it.
    clone->IsTestMode = true;
    EXPECT_FALSE(speed->IsTestMode);
    EXPECT_EQ(m_Upgrade->GetBalanceInfo(1)->Name(), "Speed");
    EXPECT_EQ(m_Upgrade->CountBalances(), 2);

    // A missing curve met before the match is refused.
    m_Data->balanceInfo = {nullptr, speed};
    try {
        m_Upgrade->GetBalanceInfo("Speed");
        FAIL();
    } catch (const Exceptions::NullReferenceException& error) {
        EXPECT_STREQ(error.what(), "The balance has a null value!...");
    }
}

TEST_F(UpgradeTest, SavesThenNotifiesEachNewLevel) {
    auto listener = std::make_shared<LevelListener>();
    m_Upgrade->OnUpgraded().Subscribe(listener);
    EXPECT_EQ(m_Upgrade->Level(), 1);
    m_Upgrade->MakeUpgrade();
    m_Upgrade->MakeUpgrade();
    EXPECT_EQ(listener->m_Levels, (std::vector<int>{2, 3}));
    // The file name comes from the reset in SetUp. The default of -1 cannot be mistaken for a
    // reached level, so a missing file or key fails the check.
    EXPECT_EQ(runtime::SaveFiles::LoadInt("Level", m_Engine.DataDir().string() + "/data/upgrades.json", -1),
              3);
    EXPECT_EQ(m_Data->Level.value(), 3);
    EXPECT_EQ(DI::DIContainer::Collect<IUpgradable>().back().Get(), m_Upgrade.get());
}

TEST_F(UpgradeTest, NoUpgradePastIntMax) {
    auto listener = std::make_shared<LevelListener>();
    m_Upgrade->OnUpgraded().Subscribe(listener);
    // One step below the limit: the first upgrade reaches INT_MAX, and the second would overflow a
    // signed int. It is refused without an exception, and the saved level stays at INT_MAX.
    m_Data->Level.value(INT_MAX - 1);
    m_Upgrade->MakeUpgrade();
    m_Upgrade->MakeUpgrade();
    EXPECT_EQ(m_Upgrade->Level(), INT_MAX);
    EXPECT_EQ(listener->m_Levels, (std::vector<int>{INT_MAX})) << "the refused step notifies nobody";
    EXPECT_EQ(runtime::SaveFiles::LoadInt("Level", m_Engine.DataDir().string() + "/data/upgrades.json", -1),
              INT_MAX);
}

TEST_F(UpgradeTest, WakeWithoutDataIsRefused) {
    // Construction accepts null data; the error comes from Wake.
    auto empty = std::make_shared<UpgradeObject>("None", nullptr);
    try {
        empty->Wake();
        FAIL();
    } catch (const Exceptions::NullReferenceException& error) {
        EXPECT_STREQ(error.what(), "The UpgradeData has a null value!...");
    }
}

TEST(UpgradeDataExtension, PreparationDefaults) {
    UpgradeData data;
    EXPECT_EQ(data.Level.Key(), "Level");
    EXPECT_EQ(data.Level.fileName(), "Undefined");
    data.InitLevel = 4;
    UpgradeDataExtension::ResetUpgradeData(data, "speed");
    testing_support::TestEngine engine;
    EXPECT_EQ(data.Level.value(), 4);
    UpgradeDataExtension::UnlockUpgradeData(data, "speed");
    // Unlocking ignores InitLevel and sets a fixed level, which still fits in an int.
    EXPECT_EQ(data.Level.value(), 999999999);
}

TEST(EngineExtension, IsInLayerMask) {
    struct Case {
        int layer;
        int mask;
        bool inside;
    };
    // The layer number wraps at 32 bits, so layer 41 tests bit 41 - 32 = 9 and matches 1 << 9.
    // Layer 31 counts as outside even for mask -1, where all bits are set, while layer 30 is
    // inside.
    for (Case c : {Case{9, 1 << 9, true}, Case{9, 1 << 10, false}, Case{31, -1, false}, Case{30, -1, true},
                   Case{0, 1, true}, Case{41, 1 << 9, true}, Case{10, 0, false}})
        EXPECT_EQ(EngineExtension::IsInLayerMask(c.layer, c.mask), c.inside) << c.layer << " " << c.mask;
}

TEST(EngineExtension, IsNullTreatsDestroyedObjectsAsNull) {
    testing_support::TestEngine engine;
    auto object = runtime::GameObject::Create("Thing");
    engine.Load({object});
    runtime::Ref<runtime::GameObject> ref(object);
    EXPECT_FALSE(EngineExtension::IsNull(object));
    EXPECT_TRUE(EngineExtension::IsNull(std::shared_ptr<runtime::GameObject>()));
    // The local shared pointer still owns the object after this call, so the pointer itself is not
    // null; IsNull has to look at whether the object is alive. The reference taken earlier must
    // give the same answer.
    runtime::Object::DestroyImmediate(object.get());
    EXPECT_TRUE(EngineExtension::IsNull(object));
    EXPECT_TRUE(EngineExtension::IsNull(ref));
    EXPECT_TRUE(EngineExtension::IsNull(static_cast<runtime::Object*>(nullptr)));
}

}  // namespace
