/*
 * Checks what MonoInjector registers in DIContainer when a scene loads, and in what order it does
 * so. A test builds an injector with Root, adds to its lists, and loads the scene, which sets off
 * the injection. The recorders note their calls in one shared log, which shows the phases: first
 * the injects, then the wakes, then the components' own Awake. The container is reached through
 * static calls and keeps stores from one load to the next, so the tests compare against what was
 * there before.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/camera/IVirtualCamerasManager.h"
#include "engine/di/IAwake.h"
#include "engine/di/IDependency.h"
#include "engine/store/IStore.h"
#include "engine/store/Store.h"
#include "engine/store/StoreInfo.h"
#include "game/di/MonoInjector.h"
#include "game/level/LevelGroupsManager.h"
#include "game/level/LevelsContainer.h"
#include "runtime/log/Log.h"
#include "runtime/scene/GameObject.h"
#include "tests/game/GameFixture.h"

using Engine::DI::DIContainer;
using Main::DI::MonoInjector;
using runtime::GameObject;

namespace {

// One log for all recorders, in call order. It is global and outlives a test, so the fixture
// clears it first.
std::vector<std::string> g_Calls;

// A scene component that registers itself and asks to be woken, noting both.
class Recorder : public runtime::Component, public Engine::DI::IDependency, public Engine::IAwake {
public:
    void Inject() override { g_Calls.push_back("inject " + GetGameObject().GetName()); }
    void Wake() override {
        // The level data is looked up during the wake, so the note tells whether registration was
        // finished by then.
        bool ready = DIContainer::AsSingle<Main::Level::ILevelsData>() == expectedData;
        g_Calls.push_back("wake " + GetGameObject().GetName() + (ready ? " (services ready)" : ""));
    }
    // Its own creation callback, at the default priority: after the root's.
    void Awake() override { g_Calls.push_back("awake " + GetGameObject().GetName()); }
    // Set by the test before loading; the wake compares it with the registered object by identity.
    std::shared_ptr<Main::Level::ILevelsData> expectedData;
};

// A scene component without any dependency interface.
class Bystander : public runtime::Component {};

class MonoInjectorTest : public game_test::GameTest {
protected:
    MonoInjectorTest() {
        g_Calls.clear();
        // Two levels in the group are what totalLevels reports later.
        container->levelsGroup.push_back(*game_test::Group(2));
    }

    // A root with level data over fresh settings and a group manager over the container.
    std::shared_ptr<MonoInjector> Root(GameObject& object) {
        auto root = std::make_shared<MonoInjector>();
        auto data = std::make_shared<Main::Level::LevelsData>();
        // Each root gets its own settings, so a test can change one level data without touching
        // another.
        data->m_LevelsSettings = game_test::Settings();
        root->m_LevelsData.push_back(data);
        auto groups = std::make_shared<Main::Level::LevelGroupsManager>();
        groups->m_LevelsContainer = container;
        root->m_LevelGroupsManager.push_back(groups);
        // Tests go on filling the injector's lists after this, which works because they are read
        // when the scene loads.
        object.AttachComponent(root);
        return root;
    }

    std::shared_ptr<Main::Level::LevelsContainer> container = std::make_shared<Main::Level::LevelsContainer>();
};

// The list mixes two recorders with a component that has no dependency interface and an empty
// reference. Those two must be passed over without a warning or error, and the recorders keep
// their order.
TEST_F(MonoInjectorTest, InjectsThenWakesIgnoresTheRest) {
    auto first = GameObject::Create("first");
    auto firstRecorder = first->AddComponent<Recorder>();
    auto other = GameObject::Create("other");
    auto bystander = other->AddComponent<Bystander>();
    auto second = GameObject::Create("second");
    auto secondRecorder = second->AddComponent<Recorder>();
    auto rootObject = GameObject::Create("root");
    auto root = Root(*rootObject);
    root->m_Dependencies = {runtime::Ref<runtime::Object>(firstRecorder), runtime::Ref<runtime::Object>(bystander),
                            runtime::Ref<runtime::Object>(), runtime::Ref<runtime::Object>(secondRecorder)};
    // The level data comes after the recorders in the collection, yet is registered by their wake.
    firstRecorder->expectedData = secondRecorder->expectedData = root->m_LevelsData[0];
    std::vector<std::string> problems;
    // Collects everything above plain information. The handler holds a reference to the local
    // list, so it is unsubscribed once the load is over.
    int token = runtime::Log::Subscribe([&](const std::string& text, const std::string&, runtime::LogKind kind) {
        if (kind != runtime::LogKind::Info) problems.push_back(text);
    });
    // The root is the last object of the scene and still runs before the others.
    engine.Load({first, other, second, rootObject});
    runtime::Log::Unsubscribe(token);

    // Both injects come before the first wake, so a wake can rely on services that are registered
    // late in the collection.
    EXPECT_EQ(g_Calls, (std::vector<std::string>{"inject first", "inject second", "wake first (services ready)",
                                                 "wake second (services ready)", "awake first", "awake second"}));
    EXPECT_TRUE(problems.empty()) << problems.front();
    auto group = DIContainer::AsSingle<Main::Level::ILevelsGroup>();
    ASSERT_NE(group, nullptr);
    EXPECT_EQ(group->totalLevels(), 2);
    EXPECT_EQ(DIContainer::AsSingle<Main::Level::ILevelsData>()->idLevel(), 0) << "woken";
    // The test supplies no camera manager; the injector makes it itself.
    EXPECT_NE(DIContainer::AsSingle<Engine::IVirtualCamerasManager>(), nullptr);
}

// Two level data register under the same interface and the later one becomes the single instance.
// The first is still woken and answers with level 1, while the second takes its index 1 from the
// testing settings.
TEST_F(MonoInjectorTest, LaterLevelDataWinsBothWake) {
    auto object = GameObject::Create("root");
    auto root = Root(*object);
    auto later = std::make_shared<Main::Level::LevelsData>();
    later->m_LevelsSettings = game_test::Settings();
    later->m_LevelsSettings->isTestingMode = true;
    later->m_LevelsSettings->indexTestLevel = 1;
    root->m_LevelsData.push_back(later);
    engine.Load({object});
    EXPECT_EQ(DIContainer::AsSingle<Main::Level::ILevelsData>(), later);
    EXPECT_EQ(root->m_LevelsData[0]->playerLevel(), 1);
    EXPECT_EQ(later->idLevel(), 1);
}

// The camera manager is made afresh on each load.
TEST_F(MonoInjectorTest, StoresAccumulateAcrossLoads) {
    // Earlier tests may have left stores in the container, so the new ones are counted from here.
    size_t storesBefore = DIContainer::ToArray<Engine::IStore>().size();
    std::vector<std::shared_ptr<Engine::Store>> stores;
    // Keeping the first manager alive also keeps its address in use, so the two pointers can only
    // be equal if the object is the same.
    std::vector<std::shared_ptr<Engine::IVirtualCamerasManager>> cameras;
    for (int load = 0; load < 2; ++load) {
        auto object = GameObject::Create("root");
        auto root = Root(*object);
        auto store = std::make_shared<Engine::Store>(std::make_shared<Engine::StoreInfo>());
        root->m_Stores.push_back(store);
        stores.push_back(store);
        engine.Load({object});
        cameras.push_back(DIContainer::AsSingle<Engine::IVirtualCamerasManager>());
    }
    auto all = DIContainer::ToArray<Engine::IStore>();
    ASSERT_EQ(all.size(), storesBefore + 2);
    // Stores stay in order of registration, one from each load, whereas the camera manager is
    // replaced and remains single.
    EXPECT_EQ(all[storesBefore].Get(), stores[0].get());
    EXPECT_EQ(all[storesBefore + 1].Get(), stores[1].get());
    ASSERT_NE(cameras[0], nullptr);
    EXPECT_NE(cameras[0], cameras[1]);
    EXPECT_EQ(DIContainer::Collect<Engine::IVirtualCamerasManager>().size(), 1u);
}

TEST_F(MonoInjectorTest, FailedInjectStopsRestAndWakes) {
    auto object = GameObject::Create("root");
    auto root = Root(*object);
    // Without its container the groups manager fails to inject. The recorder comes earlier in the
    // collection and has been injected by then, but the failure cancels the wakes for everyone.
    root->m_LevelGroupsManager[0]->m_LevelsContainer = nullptr;
    auto recorderObject = GameObject::Create("late");
    auto recorder = recorderObject->AddComponent<Recorder>();
    root->m_Dependencies = {runtime::Ref<runtime::Object>(recorder)};
    engine.Load({recorderObject, object});
    // Awake still appears, because the scene calls it and not the injector.
    EXPECT_EQ(g_Calls, (std::vector<std::string>{"inject late", "awake late"}));
    // The level data gets its state in the wake, so asking for the level throws.
    EXPECT_THROW(root->m_LevelsData[0]->playerLevel(), std::exception) << "not woken";
}

}  // namespace
