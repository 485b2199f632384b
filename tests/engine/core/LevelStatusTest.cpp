/*
 * Checks the level status flow, the singletons that host it and the game clock. A manager ends its
 * current status and starts the next; a level status writes the global input switch and then
 * notifies the listeners of its channel. Listeners, traced states and the core manager append to
 * one journal, so the tests can compare the exact order of events. The later tests cover how a
 * singleton finds its instance and how the timer keeps time scale and physics step together.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/core/CoreManager.h"
#include "engine/core/ILevelCompleted.h"
#include "engine/core/ILevelFailed.h"
#include "engine/core/ILevelStarted.h"
#include "engine/core/LevelStatueCompleted.h"
#include "engine/core/LevelStatueFailed.h"
#include "engine/core/LevelStatueStarted.h"
#include "engine/core/MonoSingleton.h"
#include "engine/core/StatueManager.h"
#include "engine/core/Timer.h"
#include "engine/exceptions/ArgumentNullException.h"
#include "engine/exceptions/ObjectNotFoundException.h"
#include "engine/input/ControllerInputs.h"
#include "runtime/app/Application.h"
#include "runtime/scene/GameObject.h"
#include "runtime/time/Time.h"
#include "tests/support/TestEngine.h"

using Engine::ControllerInputs;

namespace {

// The local static is built on first use and shared by the whole file. SetUp clears it, so a
// fixture test sees just its own entries.
std::vector<std::string>& Journal() {
    static std::vector<std::string> s_Journal;
    return s_Journal;
}

// Listens to all three level channels and records what it hears and the input switch then.
class LevelListener : public runtime::Object,
                      public Engine::ILevelStarted,
                      public Engine::ILevelFailed,
                      public Engine::ILevelCompleted {
public:
    void LevelStarted() override { Journal().push_back(std::string("started:") + Switch()); }
    void LevelFailed() override { Journal().push_back(std::string("failed:") + Switch()); }
    void LevelCompleted() override { Journal().push_back(std::string("completed:") + Switch()); }
    // Read at the moment of the call, so an entry such as "failed:off" proves that the switch was
    // written before the listener ran.
    static const char* Switch() { return ControllerInputs::s_EnableInputs ? "on" : "off"; }
};

// A status that records its own End and Start around the real state's.
template <class State>
class TracedState : public State {
public:
    explicit TracedState(std::string name) : m_Name(std::move(name)) {}
    void End() override { Journal().push_back(m_Name + ".End"); }
    // The entry is added before the real Start runs, which puts "started.Start" ahead of the
    // "started:on" that the listener adds during it.
    void Start() override {
        Journal().push_back(m_Name + ".Start");
        State::Start();
    }
    std::string m_Name;
};

class TestManager : public Engine::StatueManager<TestManager> {};

class Flow : public Engine::CoreManager<Flow> {
protected:
    void OnInitialize() override {
        // Captures what is already true when the hook runs: whether the singleton is registered
        // and which sleep timeout is set.
        Journal().push_back("OnInitialize:" + std::to_string(isInited()) + ":" +
                            std::to_string(runtime::Application::SleepTimeout()));
    }
};

class Lonely : public Engine::MonoSingleton<Lonely> {};
class NotLonely : public runtime::Component {};
// Derives from the singleton base of another type, so the object is a component but not a Lonely.
class Impostor : public Engine::MonoSingleton<Lonely> {};

class LevelStatusTest : public ::testing::Test {
protected:
    // The journal is emptied first. One listener object then subscribes to the three channels
    // separately, and TearDown has to undo those same three subscriptions.
    void SetUp() override {
        Journal().clear();
        m_Listener = std::make_shared<LevelListener>();
        Engine::GameStatue<Engine::ILevelStarted>::Subscribe(m_Listener);
        Engine::GameStatue<Engine::ILevelFailed>::Subscribe(m_Listener);
        Engine::GameStatue<Engine::ILevelCompleted>::Subscribe(m_Listener);
    }
    // Channels and the input switch are static. A listener left subscribed would go on writing to
    // the journal in later tests, and a switch left on would change their starting state.
    void TearDown() override {
        Engine::GameStatue<Engine::ILevelStarted>::Unsubscribe(m_Listener);
        Engine::GameStatue<Engine::ILevelFailed>::Unsubscribe(m_Listener);
        Engine::GameStatue<Engine::ILevelCompleted>::Unsubscribe(m_Listener);
        ControllerInputs::s_EnableInputs = false;
    }
    // The local pointers end with this call, so the returned reference relies on the loaded scene
    // to keep the manager alive. Calling it again loads a fresh manager.
    TestManager& Manager() {
        auto root = runtime::GameObject::Create("Manager");
        auto manager = root->AddComponent<TestManager>();
        m_Engine.Load({root});
        return *manager;
    }
    testing_support::TestEngine m_Engine;
    std::shared_ptr<LevelListener> m_Listener;
};

TEST(ControllerInputs, SwitchStartsOff) {
    EXPECT_FALSE(ControllerInputs::s_EnableInputs);
}

TEST_F(LevelStatusTest, FailEndsStartAndSwitchesInputOff) {
    TestManager& manager = Manager();
    manager.SwitchToStatue(std::make_shared<TracedState<Main::LevelStatueStarted>>("started"));
    EXPECT_TRUE(ControllerInputs::s_EnableInputs);
    manager.SwitchToStatue(std::make_shared<TracedState<Main::LevelStatueFailed>>("failed"));
    EXPECT_FALSE(ControllerInputs::s_EnableInputs);
    // The first switch calls no End; the switch is written before the listeners run.
    EXPECT_EQ(Journal(), (std::vector<std::string>{"started.Start", "started:on", "started.End",
                                                   "failed.Start", "failed:off"}));
}

TEST_F(LevelStatusTest, SameStatusNotifiesAgain) {
    TestManager& manager = Manager();
    auto started = std::make_shared<Main::LevelStatueStarted>();
    manager.SwitchToStatue(started);
    // Passing the current status again is not skipped: its Start runs a second time and the
    // listener hears it twice.
    manager.SwitchToStatue(started);
    EXPECT_EQ(Journal(), (std::vector<std::string>{"started:on", "started:on"}));
}

TEST_F(LevelStatusTest, CompletionKeepsInputOffOverReload) {
    TestManager& manager = Manager();
    manager.SwitchToStatue(std::make_shared<Main::LevelStatueStarted>());
    manager.SwitchToStatue(std::make_shared<Main::LevelStatueCompleted>());
    EXPECT_EQ(Journal().back(), "completed:off");
    // The second call stands for a scene reload. The new manager has no status and leaves the
    // static switch as completion set it.
    TestManager& next = Manager();
    EXPECT_FALSE(ControllerInputs::s_EnableInputs);
    EXPECT_EQ(next.CurrentStatue(), nullptr);
}

TEST_F(LevelStatusTest, MissingStatusRefusedCurrentKept) {
    TestManager& manager = Manager();
    auto started = std::make_shared<TracedState<Main::LevelStatueStarted>>("started");
    manager.SwitchToStatue(started);
    Journal().clear();
    EXPECT_THROW(manager.SwitchToStatue(nullptr), Engine::Exceptions::ArgumentNullException);
    // An empty journal shows that null is refused before the running status is ended, so the
    // manager is not left halfway between two statuses.
    EXPECT_TRUE(Journal().empty());
    EXPECT_EQ(manager.CurrentStatue(), started);
}

TEST_F(LevelStatusTest, ExecutionPriorities) {
    auto root = runtime::GameObject::Create("Managers");
    auto manager = root->AddComponent<TestManager>();
    auto lonely = root->AddComponent<Lonely>();
    // The orders are readable straight after AddComponent, without loading a scene. The core
    // manager has the status manager's value, and a plain singleton has another.
    EXPECT_EQ(manager->ExecutionOrder(), -200);
    EXPECT_EQ(root->AddComponent<Flow>()->ExecutionOrder(), -200);
    EXPECT_EQ(lonely->ExecutionOrder(), -80);
}

TEST_F(LevelStatusTest, InstanceFindsLiveOneAfterDestroy) {
    auto first = runtime::GameObject::Create("First");
    auto firstLonely = first->AddComponent<Lonely>();
    auto second = runtime::GameObject::Create("Second");
    auto secondLonely = second->AddComponent<Lonely>();
    m_Engine.Load({first, second});
    firstLonely->InitializeSingleton();
    // isInited speaks for the type, not for this component: it is true on the second object
    // because the first one is registered.
    EXPECT_TRUE(secondLonely->isInited());
    EXPECT_EQ(Lonely::Instance(), firstLonely.get());

    runtime::Object::DestroyImmediate(first.get());
    // Destroying the registered object clears the registration at once. The survivor is not
    // promoted by itself; the Instance call on the next line finds and registers it.
    EXPECT_FALSE(secondLonely->isInited());
    EXPECT_EQ(Lonely::Instance(), secondLonely.get());
    EXPECT_TRUE(secondLonely->isInited());

    runtime::Object::DestroyImmediate(second.get());
    try {
        // With no live object left, the lookup throws instead of returning null.
        Lonely::Instance();
        FAIL() << "expected ObjectNotFoundException";
    } catch (const Engine::Exceptions::ObjectNotFoundException& error) {
        EXPECT_STREQ(error.what(), "The object is not found...");
    }
}

TEST_F(LevelStatusTest, SingletonRefusesOtherType) {
    auto root = runtime::GameObject::Create("Root");
    auto impostor = root->AddComponent<Impostor>();
    // Registration needs the object to be a Lonely, so it throws rather than storing an instance
    // of the wrong type.
    EXPECT_THROW(impostor->InitializeSingleton(), Engine::Exceptions::ObjectNotFoundException);
}

// The core manager registers, resets the clock, then initializes.
TEST_F(LevelStatusTest, CoreManagerStartOrder) {
    // Elapsed time, a scale of 3 and a timeout of 30 are set up beforehand, so the values checked
    // after loading must come from the manager's start.
    m_Engine.Frames(30);
    runtime::Time::SetTimeScale(3.f);
    runtime::Application::SetSleepTimeout(30);
    auto root = runtime::GameObject::Create("Flow");
    auto flow = root->AddComponent<Flow>();
    m_Engine.Load({root});
    // The 1 means the singleton was registered before the hook, and the -1 that the timeout of 30
    // had been replaced by then.
    EXPECT_EQ(Journal(), (std::vector<std::string>{"OnInitialize:1:-1"}));
    EXPECT_EQ(runtime::Time::TimeScale(), 1.f);
    EXPECT_EQ(Flow::Instance(), flow.get());
    EXPECT_NEAR(Engine::Timer::LevelTime(), 0.f, 1e-6);
    m_Engine.Frames(60);
    // Sixty frames of the test engine make one second at scale 1, counted from the manager's start
    // and not from the 30 earlier frames.
    EXPECT_NEAR(Engine::Timer::LevelTime(), 1.f, 1e-4);
}

TEST(Timer, PauseAndResumeControls) {
    testing_support::TestEngine engine;
    struct Case {
        const char* name;
        // A plain function pointer is enough because the lambdas in the table capture nothing.
        void (*apply)();
        float scale;
        float step;
    };
    // The rows run in order on one clock, so a ContinueGame row depends on the pause before it.
    // The step is 0.02 times the scale, such as 0.02 * 0.5 = 0.01, except at scale 0, where it
    // stays 0.02 because a zero step would be unusable.
    const Case cases[] = {
        {"SetTimeScale(0.5)", [] { Engine::Timer::SetTimeScale(0.5f); }, 0.5f, 0.01f},
        {"PauseSlow", [] { Engine::Timer::PauseSlow(); }, 0.0001f, 0.000002f},
        {"ContinueGame after PauseSlow", [] { Engine::Timer::ContinueGame(); }, 1.f, 0.02f},
        {"PauseGame keeps a usable step", [] { Engine::Timer::PauseGame(); }, 0.f, 0.02f},
        {"ContinueGame after PauseGame", [] { Engine::Timer::ContinueGame(); }, 1.f, 0.02f},
    };
    Engine::Timer::Initialize();
    for (const Case& c : cases) {
        c.apply();
        EXPECT_FLOAT_EQ(runtime::Time::TimeScale(), c.scale) << c.name;
        EXPECT_FLOAT_EQ(runtime::Time::FixedDeltaTime(), c.step) << c.name;
    }
    // The time scale is global, so it is put back to normal for later tests.
    Engine::Timer::SetTimeScale(1.f);
}

}  // namespace
