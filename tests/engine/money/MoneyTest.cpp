/*
 * Exercises the money manager, the step that prepares its asset, the label counter and the score
 * formatter. The manager tests share a fixture that prepares a money asset, builds a manager on
 * it, runs Inject and Wake, and then subscribes a recorder, so a test begins with 100 coins and an
 * empty record. Balance changes are checked through the return value, the notification and the
 * number read back from the save file. The counter tests advance frames by hand and watch a text
 * label, while the formatter tests run tables of scores against expected text.
 */
#include <gtest/gtest.h>

#include <climits>
#include <memory>
#include <string>
#include <vector>

#include "engine/di/DIContainer.h"
#include "engine/money/IMoneyManager.h"
#include "engine/money/MoneyCounter.h"
#include "engine/money/MoneyExtension.h"
#include "engine/money/MoneyInfo.h"
#include "engine/money/MoneyManager.h"
#include "engine/money/Normalization.h"
#include "runtime/save/SaveFiles.h"
#include "runtime/scene/GameObject.h"
#include "runtime/ui/Text.h"
#include "tests/support/TestEngine.h"

using namespace Engine;

namespace {

// Keeps notifications in arrival order, so a test can check how many came as well as what each one
// carried.
class Recorder : public runtime::Object, public IMoneyUpdated {
public:
    void OnMoneyUpdated(ParametersUpdate parameters) override { m_Heard.push_back(parameters); }
    std::vector<ParametersUpdate> m_Heard;
};

class MoneyTest : public ::testing::Test {
protected:
    void SetUp() override {
        m_Info = std::make_shared<MoneyInfo>();
        m_Info->initCoins = 100;
        // The reset comes after initCoins is set, and the manager built on the prepared asset then
        // starts at 100.
        MoneyExtension::ResetMoneyData(*m_Info, "money");
        m_Manager = std::make_shared<MoneyManager>(m_Info);
        m_Manager->Inject();
        m_Manager->Wake();
        // Subscribed after Wake, so the record holds just what the test itself causes.
        m_Manager->OnMoneyUpdated().Subscribe(m_Recorder);
    }
    int Stored() {
        // The fallback -1 stands for a key that was never saved, which keeps it apart from a saved
        // balance of 0. The file name matches the "money" passed to the reset.
        return runtime::SaveFiles::LoadInt("totalMoney", m_Engine.DataDir().string() + "/data/money.json",
                                           -1);
    }

    // Declared first, so the engine is constructed before the manager and recorder and destroyed
    // after them.
    testing_support::TestEngine m_Engine;
    std::shared_ptr<MoneyInfo> m_Info;
    std::shared_ptr<MoneyManager> m_Manager;
    std::shared_ptr<Recorder> m_Recorder = std::make_shared<Recorder>();
};

TEST_F(MoneyTest, RegistersAsSingleManagerSharingField) {
    EXPECT_EQ(DI::DIContainer::AsSingle<IMoneyManager>(), m_Manager);
    EXPECT_EQ(m_Manager->totalCoins(), 100);
    m_Manager->AddMoney(5);
    // The asset's field is the manager's: it holds the new value too.
    EXPECT_EQ(m_Info->totalCoins.value(), 105);
}

TEST_F(MoneyTest, AddAndRemoveSaveBeforeNotifying) {
    // Reads the save file from inside the notification. If the manager notified first and saved
    // afterwards, the values seen would lag one change behind.
    struct SavedCheck : public runtime::Object, public IMoneyUpdated {
        std::function<int()> stored;
        std::vector<int> seen;
        void OnMoneyUpdated(ParametersUpdate) override { seen.push_back(stored()); }
    };
    auto check = std::make_shared<SavedCheck>();
    check->stored = [this] { return Stored(); };
    m_Manager->OnMoneyUpdated().Subscribe(check);

    EXPECT_TRUE(m_Manager->AddMoney(50));
    EXPECT_TRUE(m_Manager->RemoveMoney(30));
    ASSERT_EQ(m_Recorder->m_Heard.size(), 2u);
    EXPECT_EQ(m_Recorder->m_Heard[0].total, 150);
    EXPECT_EQ(m_Recorder->m_Heard[0].amount, 50);
    EXPECT_EQ(m_Recorder->m_Heard[0].operation, OperationType::Add);
    EXPECT_EQ(m_Recorder->m_Heard[1].total, 120);
    // The amount stays positive for a removal; the direction is carried by the operation alone.
    EXPECT_EQ(m_Recorder->m_Heard[1].amount, 30);
    EXPECT_EQ(m_Recorder->m_Heard[1].operation, OperationType::Minus);
    // 100 + 50 = 150 and 150 - 30 = 120 were already in the file when the listener ran.
    EXPECT_EQ(check->seen, (std::vector<int>{150, 120}));
}

TEST_F(MoneyTest, RefusedChangesLeaveEverythingAsItWas) {
    struct Case {
        const char* name;
        // A plain function pointer is enough because the lambdas in the table capture nothing.
        bool (*call)(MoneyManager&);
    };
    // Zero and negative amounts are refused in both directions. 101 is one more than the balance
    // of 100, and INT_MAX - 99 added to 100 would be INT_MAX + 1.
    const Case cases[] = {
        {"AddMoney(0)", [](MoneyManager& m) { return m.AddMoney(0); }},
        {"AddMoney(-5)", [](MoneyManager& m) { return m.AddMoney(-5); }},
        {"RemoveMoney(0)", [](MoneyManager& m) { return m.RemoveMoney(0); }},
        {"RemoveMoney(-1)", [](MoneyManager& m) { return m.RemoveMoney(-1); }},
        {"RemoveMoney(balance + 1)", [](MoneyManager& m) { return m.RemoveMoney(101); }},
        {"AddMoney past the 32-bit range", [](MoneyManager& m) { return m.AddMoney(INT_MAX - 99); }},
    };
    // The cases share one manager, so a case that changed the balance would also show up in the
    // ones after it.
    for (const Case& c : cases) {
        EXPECT_FALSE(c.call(*m_Manager)) << c.name;
        EXPECT_EQ(m_Manager->totalCoins(), 100) << c.name;
    }
    EXPECT_TRUE(m_Recorder->m_Heard.empty());
    // Still the fallback, so no refused call wrote the file.
    EXPECT_EQ(Stored(), -1);
    // Up to the very top of the range is still fine.
    EXPECT_TRUE(m_Manager->AddMoney(INT_MAX - 100));
    EXPECT_EQ(m_Manager->totalCoins(), INT_MAX);
}

TEST_F(MoneyTest, RemovingTheWholeBalanceLeavesZero) {
    EXPECT_TRUE(m_Manager->RemoveMoney(100));
    EXPECT_EQ(m_Manager->totalCoins(), 0);
    // A balance of 0 is really written; a skipped save would read back as -1.
    EXPECT_EQ(Stored(), 0);
}

TEST(MoneyExtension, PreparationGivesFreshSavedFields) {
    MoneyInfo info;
    info.initCoins = 7;
    MoneyExtension::ResetMoneyData(info, "wallet");
    // These checks look at the field's settings and need no engine. The first read of value()
    // comes after the engine has been created.
    EXPECT_EQ(info.totalCoins.Key(), "totalMoney");
    EXPECT_EQ(info.totalCoins.fileName(), "wallet");
    EXPECT_TRUE(info.totalCoins.autoSave());
    EXPECT_FALSE(info.totalCoins.isLoaded());
    MoneyExtension::UnlockMoneyData(info, "wallet");
    testing_support::TestEngine engine;
    // Unlocking ignores initCoins: the balance is a billion, not 7.
    EXPECT_EQ(info.totalCoins.value(), 1000000000);
}

TEST(Normalization, FloatThresholdsCheckedFromTheTop) {
    struct Case {
        float score;
        const char* text;
    };
    // The unit is chosen before rounding, so 999999 stays in thousands: 999.999 rounds to
    // "1000.0K", not "1.0M". T is the largest unit, which is why 1.25e15 gives "1250.0T". Scores
    // below 1000 ignore the format and print whole numbers, as 999.4 does.
    const Case cases[] = {
        {0.f, "0"},
        {999.f, "999"},
        {999.4f, "999"},
        {1000.f, "1.0K"},
        {1500.f, "1.5K"},
        {999999.f, "1000.0K"},
        {1e6f, "1.0M"},
        {2500000.f, "2.5M"},
        {999999999.f, "1.0B"},  // the float nearest to it is 1e9 itself
        {1e9f, "1.0B"},
        {1e12f, "1.0T"},
        {1.25e15f, "1250.0T"},
        {1250.f, "1.3K"},
    };
    for (const Case& c : cases) EXPECT_EQ(Normalization::NormalizeScore(c.score, "0.0"), c.text) << c.score;
    EXPECT_EQ(Normalization::NormalizeScore(1234.f, "0.00"), "1.23K");
}

TEST(Normalization, ExactMidpointsRoundAwayFromZero) {
    // Each quotient is an exact decimal midpoint that a binary quotient lands just below.
    struct Case {
        float score;
        const char* format;
        const char* text;
    };
    // 1050 / 1000 = 1.05 becomes 1.1, while 1049 gives 1.049 and stays at 1.0. 9950 carries over
    // to 10.0 without changing unit. Below 1000 the same rule works on whole numbers: 2.5 gives 3
    // and -0.5 gives -1, and -0.4 must print "0" without a minus sign.
    const Case cases[] = {
        {1050.f, "0.0", "1.1K"},     {2050.f, "0.0", "2.1K"},   {1150.f, "0.0", "1.2K"},
        {1049.f, "0.0", "1.0K"},     {2550000.f, "0.0", "2.6M"}, {1005.f, "0.00", "1.01K"},
        {9950.f, "0.0", "10.0K"},    {2.5f, "0.0", "3"},         {-0.5f, "0.0", "-1"},
        {-0.4f, "0.0", "0"},
    };
    for (const Case& c : cases) EXPECT_EQ(Normalization::NormalizeScore(c.score, c.format), c.text) << c.score;
}

// Puts one text label into a loaded scene. Tests hand that label to a counter and advance the
// engine, since the counter moves on with the frames.
class MoneyCounterTest : public ::testing::Test {
protected:
    void SetUp() override {
        auto root = runtime::GameObject::Create("Label");
        m_Text = root->AddComponent<runtime::Text>();
        m_Engine.Load({root});
    }
    // Frames until the label text changes, and the text then.
    std::vector<std::string> Run(int frames) {
        std::vector<std::string> shown;
        std::string last = m_Text->GetText();
        for (int i = 0; i < frames; ++i) {
            m_Engine.Frames(1);
            // Compares with the last recorded text, so a frame that writes the same text again
            // adds nothing. The assignment inside push_back moves the baseline along.
            if (m_Text->GetText() != last) shown.push_back(last = m_Text->GetText());
        }
        return shown;
    }
    testing_support::TestEngine m_Engine;
    std::shared_ptr<runtime::Text> m_Text;
};

TEST_F(MoneyCounterTest, CountUpStepsAndIntervals) {
    struct Case {
        int difference;
        int step;
        size_t intervals;
    };
    // One second at 0.1 s per interval gives ten intervals, and the expected steps equal
    // difference / 10 + 1 in whole numbers. For 1000, nine steps of 101 reach 909 and the tenth is
    // cut to 1000. For 25, eight steps of 3 reach 24 and the ninth ends at 25. For 5 the step is
    // 1, so five intervals do.
    for (Case c : {Case{1000, 101, 10}, Case{25, 3, 9}, Case{5, 1, 5}}) {
        auto counter = std::make_shared<MoneyCounter>(m_Text, 0, 1.f, 0.1f);
        // A text no number can equal, so the first number shown counts as a change.
        m_Text->SetText("start");
        EXPECT_TRUE(counter->UpdateCount(c.difference, c.difference));
        EXPECT_EQ(counter->currentStep(), c.step) << c.difference;
        EXPECT_TRUE(counter->isCounting());
        // 90 frames of 1/60 s are 1.5 s, enough for the one-second count plus its initial wait.
        auto shown = Run(90);
        ASSERT_EQ(shown.size(), c.intervals) << c.difference;
        EXPECT_EQ(shown.back(), Normalization::NormalizeScore(float(c.difference), "0.0")) << c.difference;
        EXPECT_FALSE(counter->isCounting());
        EXPECT_EQ(counter->shownTotal(), c.difference);
    }
}

TEST_F(MoneyCounterTest, NoOvershootOrWrapNearIntMax) {
    constexpr int kMax = INT_MAX;
    struct Case {
        int from;
        int to;
    };
    // Targets at or next to INT_MAX, where adding a step to the shown total could pass the end of
    // int. From -INT_MAX to INT_MAX even the difference does not fit in an int.
    for (Case c : {Case{0, kMax}, Case{kMax - 100, kMax}, Case{1000, kMax - 1}, Case{-kMax, kMax}}) {
        auto counter = std::make_shared<MoneyCounter>(m_Text, c.from, 1.f, 0.1f);
        // The amount of 1 is far from the real distance, yet the count must still end on c.to: the
        // new total sets the target.
        counter->UpdateCount(c.to, 1);
        int last = c.from;
        // The frame limit ends the loop if the counter never finishes. A wrapped total would drop
        // below the previous one and fail the first check, and an overshoot would fail the second.
        for (int frame = 0; frame < 120 && counter->isCounting(); ++frame) {
            m_Engine.Frames(1);
            ASSERT_GE(counter->shownTotal(), last) << c.from << " to " << c.to;
            ASSERT_LE(counter->shownTotal(), c.to) << c.from << " to " << c.to;
            last = counter->shownTotal();
        }
        EXPECT_FALSE(counter->isCounting()) << c.from << " to " << c.to;
        EXPECT_EQ(counter->shownTotal(), c.to);
        EXPECT_EQ(m_Text->GetText(), Normalization::NormalizeScore(float(c.to), "0.0"));
    }
}

TEST_F(MoneyCounterTest, FirstChangeComesOneIntervalLate) {
    auto counter = std::make_shared<MoneyCounter>(m_Text, 0, 1.f, 0.1f);
    m_Text->SetText("0");
    counter->UpdateCount(1000, 1000);
    // Five frames are about 0.083 s, short of the 0.1 s interval; two more make about 0.117 s and
    // let exactly one step of 101 through.
    m_Engine.Frames(5);
    EXPECT_EQ(m_Text->GetText(), "0");
    m_Engine.Frames(2);
    EXPECT_EQ(m_Text->GetText(), "101");
}

TEST_F(MoneyCounterTest, RemovalJumpsAndCancelsACountUp) {
    auto counter = std::make_shared<MoneyCounter>(m_Text, 0, 1.f, 0.1f);
    counter->UpdateCount(1000, 1000);
    // 20 frames are a third of a second, so the removal arrives in the middle of the count.
    Run(20);
    counter->UpdateCount(400, -600);
    EXPECT_EQ(m_Text->GetText(), "400");
    EXPECT_FALSE(counter->isCounting());
    // The cancelled count must not write to the label again, even after the time it would have
    // needed.
    EXPECT_TRUE(Run(90).empty());
}

TEST_F(MoneyCounterTest, SecondGainSpeedsUpEndsOnLatest) {
    auto counter = std::make_shared<MoneyCounter>(m_Text, 0, 1.f, 0.1f);
    counter->UpdateCount(1000, 1000);
    Run(20);
    counter->UpdateCount(2000, 1000);
    int frames = 0;
    while (counter->isCounting() && frames < 120) {
        m_Engine.Frames(1);
        ++frames;
    }
    EXPECT_EQ(m_Text->GetText(), "2.0K");
    EXPECT_EQ(counter->shownTotal(), 2000);
    // Two routines advance the counter, so it arrives well before the second a single one takes.
    EXPECT_LT(frames, 45);
}

}  // namespace
