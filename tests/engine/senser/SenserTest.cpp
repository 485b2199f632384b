/*
 * Tests the saved on/off switches for sound and vibration. A helper builds a switch over a named
 * save file, wakes it and connects it to one shared listener, so a test can compare the switch's
 * state, the file and the notifications. The stored number decides the state, and several switches
 * can be registered side by side, even of the same kind.
 */
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "engine/di/DIContainer.h"
#include "engine/senser/Senser.h"
#include "engine/senser/SenserExtension.h"
#include "engine/senser/SenserInfo.h"
#include "runtime/save/SaveFiles.h"
#include "tests/support/TestEngine.h"

using namespace Engine;

namespace {

class SwitchListener : public runtime::Object, public ISenserUpdated {
public:
    void OnSenserUpdated(bool isEnable) override { m_Heard.push_back(isEnable); }
    std::vector<bool> m_Heard;
};

class SenserTest : public ::testing::Test {
protected:
    std::shared_ptr<Senser> Make(SenserType type, const char* file) {
        auto info = std::make_shared<SenserInfo>();
        info->type = type;
        SenserExtension::ResetSenserData(*info, file);
        auto senser = std::make_shared<Senser>(info);
        senser->Inject();
        senser->Wake();
        // The switches a test makes share this listener, so its record spans them all. Subscribing
        // after Wake keeps start-up out of it.
        senser->OnProductUpdated().Subscribe(m_Listener);
        return senser;
    }
    std::string File(const char* name) const {
        return m_Engine.DataDir().string() + "/data/" + name + ".json";
    }
    testing_support::TestEngine m_Engine;
    std::shared_ptr<SwitchListener> m_Listener = std::make_shared<SwitchListener>();
};

TEST_F(SenserTest, FreshInstallReadsOnForBothKinds) {
    // Nothing has been saved yet, so the state comes from the prepared default.
    EXPECT_TRUE(Make(SenserType::Audio, "sound")->isEnable());
    EXPECT_TRUE(Make(SenserType::Vibration, "vibration")->isEnable());
}

TEST_F(SenserTest, OnlyAStoredOneIsOn) {
    // Numbers other than 1 read as off, including nonzero ones such as 2 and -1. Switching
    // therefore turns on and stores exactly 1.
    for (int stored : {2, -1, 0, 7}) {
        // Saved before the switch is built, so that its field picks this number up.
        runtime::SaveFiles::SaveInt("isEnable", stored, File("sound"));
        auto senser = Make(SenserType::Audio, "sound");
        EXPECT_FALSE(senser->isEnable()) << stored;
        senser->SwitchEnable();
        EXPECT_TRUE(senser->isEnable()) << stored;
        EXPECT_EQ(runtime::SaveFiles::LoadInt("isEnable", File("sound"), -9), 1) << stored;
    }
    // One true for each of the four rounds.
    EXPECT_EQ(m_Listener->m_Heard, (std::vector<bool>{true, true, true, true}));
}

TEST_F(SenserTest, SetEnableWritesAndNotifiesOnlyOnChange) {
    auto senser = Make(SenserType::Audio, "sound");
    senser->SetEnable(true);
    EXPECT_TRUE(m_Listener->m_Heard.empty());
    // The switch was already on, so setting it again must not even create the key.
    EXPECT_FALSE(runtime::SaveFiles::HasKey("isEnable", File("sound")));
    senser->SetEnable(false);
    senser->SwitchEnable();
    EXPECT_EQ(m_Listener->m_Heard, (std::vector<bool>{false, true}));
    EXPECT_EQ(senser->type(), SenserType::Audio);
}

TEST_F(SenserTest, TheLastRegisteredSenserOfAKindWins) {
    auto first = Make(SenserType::Vibration, "vibration");
    auto second = Make(SenserType::Vibration, "vibration2");
    // Both switches are held in locals, so both are still alive during the search.
    std::shared_ptr<Senser> found;
    // The loop keeps overwriting found, so the last match in the container's order wins. An entry
    // whose object is gone locks to null and is skipped by the cast.
    for (auto& entry : DI::DIContainer::Collect<ISenser>())
        if (auto senser = std::dynamic_pointer_cast<Senser>(entry.Lock());
            senser && senser->type() == SenserType::Vibration)
            found = senser;
    EXPECT_EQ(found, second);
}

}  // namespace
