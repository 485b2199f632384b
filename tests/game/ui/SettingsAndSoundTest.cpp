/*
 * Checks the sound and vibration switches from both sides: the settings view that flips them and
 * the game feedback that obeys them. SwitchesTest creates one senser of each kind before either
 * view or feedback object exists, and the derived fixtures then load their own scene in SetUp.
 * Results are read from button visibility, from the list of sounds kept by the null audio device,
 * and from a running count of haptic requests. Events travel through static hooks and GameStatue,
 * so the tests raise them without playing a level.
 */
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/GameStatue.h"
#include "engine/core/ILevelCompleted.h"
#include "engine/core/ILevelFailed.h"
#include "engine/senser/Senser.h"
#include "engine/senser/SenserExtension.h"
#include "engine/senser/SenserInfo.h"
#include "game/gameplay/ActivatedHandler.h"
#include "game/gameplay/EndPoint.h"
#include "game/gameplay/RopeObstacle.h"
#include "game/gameplay/main/Enemy.h"
#include "game/ui/GameFeedback.h"
#include "game/ui/SettingsView.h"
#include "runtime/audio/AudioSystem.h"
#include "runtime/audio/NullAudioDevice.h"
#include "runtime/haptics/Haptics.h"
#include "runtime/scene/GameObject.h"
#include "runtime/ui/Button.h"
#include "tests/game/GameFixture.h"

namespace {

using Engine::SenserType;
using runtime::GameObject;

class SwitchesTest : public game_test::GameTest {
protected:
    SwitchesTest() {
        sound = MakeSenser(SenserType::Audio, "sound");
        vibration = MakeSenser(SenserType::Vibration, "vibration");
    }

    // Each senser saves under its own file name, so switches of the same kind keep separate
    // states. Saved data is reset before the senser is created, so a value left by an earlier test
    // does not carry over, and Inject comes before Wake.
    static std::shared_ptr<Engine::Senser> MakeSenser(SenserType type, const std::string& file) {
        auto info = std::make_shared<Engine::SenserInfo>();
        info->type = type;
        Engine::SenserExtension::ResetSenserData(*info, file);
        auto senser = std::make_shared<Engine::Senser>(info);
        senser->Inject();
        senser->Wake();
        return senser;
    }

    // The cast is to a reference, so a different audio device throws std::bad_cast and fails the
    // test at once.
    runtime::NullAudioDevice& Device() {
        return dynamic_cast<runtime::NullAudioDevice&>(runtime::AudioSystem::Of(engine.Get()).Device());
    }

    std::shared_ptr<Engine::Senser> sound;
    std::shared_ptr<Engine::Senser> vibration;
};

class SettingsViewTest : public SwitchesTest {
protected:
    // Builds the closed state: the panel is inactive and the head is visible. All references are
    // set before loading, and the frame afterwards lets the view start up before a test uses it.
    void SetUp() override {
        auto root = GameObject::Create("Settings");
        view = root->AddComponent<Main::UI::SettingsView>().get();
        auto child = [&root](const char* name) {
            auto object = GameObject::Create(name);
            object->SetParent(root.get());
            return object;
        };
        auto panel = child("Panel");
        panel->SetActive(false);
        view->_settingPanel = panel;
        view->_settingHead = child("Head");
        auto button = [&panel](const char* name) {
            auto object = GameObject::Create(name);
            object->SetParent(panel.get());
            return object->AddComponent<runtime::Button>();
        };
        view->_audioOn = button("AudioOnButton");
        view->_audioOff = button("AudioOffButton");
        view->_vibrateOn = button("VibrateOnButton");
        view->_vibrateOff = button("VibrateOffButton");
        engine.Load({root});
        engine.Frames(1);
    }
    // Reads the button's own flag, so the answer does not change when the panel around it is
    // closed.
    static bool Shown(const runtime::Ref<runtime::Button>& button) {
        return button.Get()->GetGameObject().ActiveSelf();
    }

    Main::UI::SettingsView* view = nullptr;
};

// Each pair shows the button of the saved state, even if it changed while closed.
TEST_F(SettingsViewTest, OpeningShowsSavedState) {
    view->SwitchPanel();
    EXPECT_TRUE(view->isShowed());
    EXPECT_TRUE(view->_settingPanel.Get()->ActiveSelf());
    EXPECT_FALSE(view->_settingHead.Get()->ActiveSelf());
    EXPECT_TRUE(Shown(view->_audioOn));
    EXPECT_FALSE(Shown(view->_audioOff));
    view->SwitchPanel();
    EXPECT_FALSE(view->isVisible());
    EXPECT_TRUE(view->_settingHead.Get()->ActiveSelf());

    // Changed while the panel is closed, so Show has to read the switches again instead of keeping
    // what the first opening displayed.
    sound->SetEnable(false);
    vibration->SetEnable(false);
    view->Show();
    EXPECT_FALSE(Shown(view->_audioOn));
    EXPECT_TRUE(Shown(view->_audioOff));
    EXPECT_FALSE(Shown(view->_vibrateOn));
    EXPECT_TRUE(Shown(view->_vibrateOff));
}

TEST_F(SettingsViewTest, ButtonFlipsItsSwitchAndPair) {
    view->Show();
    // The visible "on" button stands for the current state, so clicking it turns the sound off and
    // brings up its partner.
    view->_audioOn.Get()->Click();
    EXPECT_FALSE(sound->isEnable());
    EXPECT_TRUE(Shown(view->_audioOff));
    EXPECT_FALSE(Shown(view->_audioOn));
    EXPECT_TRUE(vibration->isEnable()) << "the other switch is left alone";
    view->_audioOff.Get()->Click();
    EXPECT_TRUE(sound->isEnable());
    view->_vibrateOn.Get()->Click();
    EXPECT_FALSE(vibration->isEnable());
    EXPECT_TRUE(Shown(view->_vibrateOff));
}

// A view created after a second audio senser must take the newer one and leave the first
// untouched. This view has no buttons wired, so SwitchAudio must also work with empty references.
TEST_F(SettingsViewTest, LastSenserOfAKindIsDriven) {
    auto later = MakeSenser(SenserType::Audio, "sound2");
    auto root = GameObject::Create("Settings2");
    auto* second = root->AddComponent<Main::UI::SettingsView>().get();
    engine.Load({root});
    engine.Frames(1);
    EXPECT_EQ(second->_audioInfo, later);
    second->SwitchAudio();
    EXPECT_FALSE(later->isEnable());
    EXPECT_TRUE(sound->isEnable());
}

class FeedbackTest : public SwitchesTest {
protected:
    void SetUp() override {
        auto root = GameObject::Create("Feedback");
        root->AddComponent<Main::UI::GameFeedback>();
        auto buttonObject = GameObject::Create("StartButton");
        button = buttonObject->AddComponent<runtime::Button>().get();
        engine.Load({root, buttonObject});
        engine.Frames(1);
        // Discards anything played during start-up, so the tests can compare the whole list.
        Device().ClearPlayed();
    }
    static void Complete() {
        Engine::GameStatue<Engine::ILevelCompleted>::Invoke(
            [](Engine::ILevelCompleted& l) { l.LevelCompleted(); });
    }
    static void Fail() {
        Engine::GameStatue<Engine::ILevelFailed>::Invoke([](Engine::ILevelFailed& l) { l.LevelFailed(); });
    }

    // Read by the event callbacks at the time of the click, so it must point at a button in the
    // scene now loaded.
    runtime::Button* button = nullptr;
};

// Buttons, taps and level ends play their sounds.
TEST_F(FeedbackTest, SoundsPlayWhileSwitchIsOn) {
    button->Click();
    Complete();
    Fail();
    EXPECT_EQ(Device().Played(), (std::vector<std::string>{"tap", "win", "lose"}));
}

TEST_F(FeedbackTest, SelectingPlaysSelectSoundOnce) {
    // The flag stays set for two frames yet one sound is expected, so feedback follows the change
    // and not the state. It is static, so the test must set it back to false or later tests would
    // inherit it.
    ActivatedHandler::isSometgingActivated = true;
    engine.Frames(2);
    ActivatedHandler::isSometgingActivated = false;
    engine.Frames(1);
    EXPECT_EQ(Device().Played(), (std::vector<std::string>{"select"}));
}

// While it is off nothing is queued.
TEST_F(FeedbackTest, SwitchOffSilencesAtOnce) {
    // The device may have counted stops already, so only the increase is checked.
    const int stops = Device().Stops();
    sound->SwitchEnable();
    EXPECT_EQ(Device().Stops(), stops + 1) << "what plays stops at the switch";
    button->Click();
    Complete();
    Fail();
    EXPECT_TRUE(Device().Played().empty());
    sound->SwitchEnable();
    // The list holds just this tap: the click, win and loss raised while the switch was off are
    // dropped, not played late.
    button->Click();
    EXPECT_EQ(Device().Played(), (std::vector<std::string>{"tap"}));
}

TEST_F(FeedbackTest, SavedOffSwitchMutesFromStart) {
    // Switched off before a new feedback object is made, so that object must read the state at its
    // start; it gets no change to react to.
    sound->SetEnable(false);
    auto root = GameObject::Create("Feedback");
    root->AddComponent<Main::UI::GameFeedback>();
    engine.Load({root});
    engine.Frames(1);
    Complete();
    EXPECT_TRUE(Device().Played().empty());
}

TEST_F(FeedbackTest, DeathPulsesOnlyWithVibrationOn) {
    // Requests only counts upwards over the whole run, so the checks compare with this first
    // reading. The second death must leave it at before + 1.
    int before = runtime::Haptics::Requests();
    Fail();
    EXPECT_EQ(runtime::Haptics::Requests(), before + 1);
    // A runner dies once a level: the next death is in a fresh scene.
    vibration->SetEnable(false);
    auto root = GameObject::Create("Feedback");
    root->AddComponent<Main::UI::GameFeedback>();
    engine.Load({root});
    engine.Frames(1);
    Fail();
    EXPECT_EQ(runtime::Haptics::Requests(), before + 1);
}

// Every event's sound and pulse, with both switches on and with both off; the switches silence
// them all (the visual effects do not follow these switches).
TEST_F(FeedbackTest, SwitchesSilenceEveryEvent) {
    // One row of the table: how to raise the event, the sound it should play and how many pulses
    // it should request. The feedback object is passed in because the new skin case calls it
    // directly, while the others go through static events or the button.
    struct Event {
        const char* name;
        const char* sound;
        int pulses;
        std::function<void(Main::UI::GameFeedback&)> raise;
    };
    const std::vector<Event> events = {
        {"button", "tap", 0, [this](Main::UI::GameFeedback&) { button->Click(); }},
        {"selection", "select", 1,
         [this](Main::UI::GameFeedback&) {
             // Needs a frame with the flag set for the selection to be noticed. The frame run
             // after raise then lets feedback see it cleared before the next event.
             ActivatedHandler::isSometgingActivated = true;
             engine.Frames(1);
             ActivatedHandler::isSometgingActivated = false;
         }},
        {"rope sent", "rope_hit", 0, [](Main::UI::GameFeedback&) { RopeObstacle::OnClickedOnEndPoint.Invoke({1.f, 0.f, 2.f}); }},
        {"boxes sent", "rope_hit", 0, [](Main::UI::GameFeedback&) { EndPoint::OnActivate.Invoke({1.f, 0.f, 2.f}); }},
        {"enemy down", "enemy_down", 1, [](Main::UI::GameFeedback&) { main::Enemy::OnEnemyKilled.Invoke(); }},
        {"death", "lose", 1, [](Main::UI::GameFeedback&) { Fail(); }},
        {"completion", "win", 0, [](Main::UI::GameFeedback&) { Complete(); }},
        {"new skin", "select", 1, [](Main::UI::GameFeedback& feedback) { feedback.ProductSelected(nullptr); }},
    };
    // Each pass sets the switches first and then loads a fresh scene. Death counts once per scene,
    // so reusing the old one would leave the second pass silent for the wrong reason.
    for (bool on : {true, false}) {
        sound->SetEnable(on);
        vibration->SetEnable(on);
        auto root = GameObject::Create("Feedback");
        auto* feedback = root->AddComponent<Main::UI::GameFeedback>().get();
        auto buttonObject = GameObject::Create("Button");
        // Replaces the button from SetUp, because the first event clicks whatever this member
        // points to.
        button = buttonObject->AddComponent<runtime::Button>().get();
        engine.Load({root, buttonObject});
        engine.Frames(1);
        for (const Event& event : events) {
            // Cleared for each event, so the list compared below holds this event's sound alone
            // and a stray second sound fails the check.
            Device().ClearPlayed();
            const int pulses = runtime::Haptics::Requests();
            event.raise(*feedback);
            engine.Frames(1);
            EXPECT_EQ(Device().Played(), on ? std::vector<std::string>{event.sound} : std::vector<std::string>{})
                << event.name << (on ? " with the switches on" : " with the switches off");
            EXPECT_EQ(runtime::Haptics::Requests() - pulses, on ? event.pulses : 0)
                << event.name << (on ? " with the switches on" : " with the switches off");
        }
    }
}

}  // namespace
