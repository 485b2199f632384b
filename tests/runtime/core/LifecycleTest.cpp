/*
 * Checks the order in which components are created, started, updated, disabled and destroyed. Each
 * Recorder writes its label and the callback's name to a shared journal, and the tests load a
 * scene, change or run it, then compare the journal with the expected list. Because Take empties
 * the journal as it reads it, each comparison covers only what happened since the one before, and
 * a call with its result ignored skips the entries so far.
 */
#include <gtest/gtest.h>

#include "runtime/app/Application.h"
#include "runtime/assets/TypeRegistry.h"
#include "tests/runtime/core/Recorder.h"
#include "tests/support/TestEngine.h"

using runtime::GameObject;
using testing_support::Journal;
using testing_support::Recorder;

namespace {

class LifecycleTest : public ::testing::Test {
protected:
    // The journal outlives a single test, so entries left by an earlier one must go first.
    void SetUp() override { Journal().clear(); }
    std::vector<std::string> Take() {
        auto copy = Journal();
        Journal().clear();
        return copy;
    }
    testing_support::TestEngine engine;
};

// Creation runs by priority, then file order.
TEST_F(LifecycleTest, CreationOrderAndStartBeforeUpdate) {
    auto a = GameObject::Create("a");
    a->AddComponent<Recorder>("plain", 0);
    auto b = GameObject::Create("b");
    b->AddComponent<Recorder>("manager", -200);
    b->AddComponent<Recorder>("single", -80);
    auto c = GameObject::Create("c");
    c->AddComponent<Recorder>("late", 5);
    c->AddComponent<Recorder>("plain2", 0);
    // Loading takes the components by rising number (-200, -80, 0, 0, 5) and finishes Awake and
    // OnEnable of one before the next. Start waits for the first frame, where all the Starts come
    // before any Update.
    engine.Load({a, b, c});
    EXPECT_EQ(Take(), (std::vector<std::string>{"manager.Awake", "manager.OnEnable", "single.Awake", "single.OnEnable",
                                                "plain.Awake", "plain.OnEnable", "plain2.Awake", "plain2.OnEnable",
                                                "late.Awake", "late.OnEnable"}));
    engine.Frames(1);
    EXPECT_EQ(Take(), (std::vector<std::string>{"manager.Start", "single.Start", "plain.Start", "plain2.Start",
                                                "late.Start", "manager.Update", "single.Update", "plain.Update",
                                                "plain2.Update", "late.Update"}));
}

TEST_F(LifecycleTest, InactiveObjectWaitsForActivation) {
    auto parent = GameObject::Create("parent");
    auto child = GameObject::Create("child");
    child->SetParent(parent.get());
    child->AddComponent<Recorder>("child");
    // Only the parent is switched off; the child's own state stays active, and it is still held
    // back through the hierarchy.
    parent->SetActive(false);
    engine.Load({parent});
    engine.Frames(2);
    EXPECT_TRUE(Take().empty());
    parent->SetActive(true);
    // No frame runs between the activation and this check, so Awake and OnEnable happen inside
    // SetActive. Start is left to the next frame.
    EXPECT_EQ(Take(), (std::vector<std::string>{"child.Awake", "child.OnEnable"}));
    engine.Frames(1);
    EXPECT_EQ(Take(), (std::vector<std::string>{"child.Start", "child.Update"}));
    parent->SetActive(false);
    EXPECT_EQ(Take(), (std::vector<std::string>{"child.OnDisable"}));
    engine.Frames(1);
    EXPECT_TRUE(Take().empty());
}

TEST_F(LifecycleTest, DisabledComponentAwakesOnly) {
    auto object = GameObject::Create("o");
    auto recorder = object->AddComponent<Recorder>("r");
    // Disabled before loading, so OnEnable is held back while Awake still runs; enabling it later
    // calls OnEnable at once and not Awake again.
    recorder->SetEnabled(false);
    engine.Load({object});
    EXPECT_EQ(Take(), (std::vector<std::string>{"r.Awake"}));
    recorder->SetEnabled(true);
    EXPECT_EQ(Take(), (std::vector<std::string>{"r.OnEnable"}));
}

TEST_F(LifecycleTest, DestroyAtFrameEndHandlesReadNone) {
    auto object = GameObject::Create("o");
    auto recorder = object->AddComponent<Recorder>("r");
    engine.Load({object});
    engine.Frames(1);
    Take();
    runtime::Ref<Recorder> handle(recorder);
    runtime::Ref<GameObject> objectHandle(object);
    runtime::Object::Destroy(object.get());
    // Destroy only marks the object: until the frame ends it counts as alive, its handles work and
    // no callback has run.
    EXPECT_TRUE(runtime::IsAlive(object.get()));
    EXPECT_TRUE(handle);
    EXPECT_TRUE(Take().empty());
    engine.Frames(1);
    // Update still runs in the frame of the call; disable then destroy follow at its end.
    EXPECT_EQ(Take(), (std::vector<std::string>{"r.Update", "r.OnDisable", "r.OnDestroy"}));
    // The test still holds shared pointers to both here, so a handle goes empty by the object's
    // destruction and not by its memory being freed.
    EXPECT_FALSE(handle);
    EXPECT_FALSE(objectHandle);
    EXPECT_FALSE(runtime::IsAlive(recorder.get()));
    EXPECT_TRUE(engine.Get().Scenes().ActiveScene()->GetRootObjects().empty());
    std::weak_ptr<Recorder> weak = recorder;
    recorder.reset();
    object.reset();
    engine.Frames(1);
    // With the test's own pointers gone, this shows that the engine keeps none to a destroyed
    // component.
    EXPECT_TRUE(weak.expired());
    EXPECT_FALSE(handle);
}

TEST_F(LifecycleTest, ReloadKeepsOnlyPersistentObjects) {
    auto kept = GameObject::Create("kept");
    kept->AddComponent<Recorder>("kept");
    auto dropped = GameObject::Create("dropped");
    dropped->AddComponent<Recorder>("dropped");
    engine.Load({kept, dropped});
    // Marked after loading, while the object already belongs to the scene, and before the next
    // load, which would otherwise take it down.
    runtime::DontDestroyOnLoad(*kept);
    Take();
    engine.Load({}, "Next");
    // The old scene is taken down inside the load, without a frame. The kept object gets no
    // callback at all, so it is neither disabled nor created again.
    EXPECT_EQ(Take(), (std::vector<std::string>{"dropped.OnDisable", "dropped.OnDestroy"}));
    EXPECT_TRUE(runtime::IsAlive(kept.get()));
    EXPECT_TRUE(kept->ActiveInHierarchy());
    EXPECT_FALSE(runtime::IsAlive(dropped.get()));
    EXPECT_EQ(engine.Get().FindGameObject("kept"), kept.get());
}

TEST_F(LifecycleTest, StartupHooksRunOnceAfterFirstScene) {
    int runs = 0;
    // The hook captures locals by reference, so it has to run while this test is still going; both
    // loads below are within it.
    runtime::Application::AddStartupHook([&] {
        ++runs;
        Journal().push_back("hook");
    });
    auto object = GameObject::Create("o");
    object->AddComponent<Recorder>("r");
    engine.Load({object});
    engine.Load({}, "Again");
    EXPECT_EQ(runs, 1);
    auto journal = Take();
    ASSERT_GE(journal.size(), 3u);
    // Entries 0 and 1 are r.Awake and r.OnEnable, so the hook came after the first scene's
    // components were created.
    EXPECT_EQ(journal[2], "hook");
}

TEST_F(LifecycleTest, FindObjectsSkipsInactiveAndDestroyed) {
    auto a = GameObject::Create("a");
    a->AddComponent<Recorder>("a");
    auto b = GameObject::Create("b");
    b->AddComponent<Recorder>("b");
    auto c = GameObject::Create("c");
    auto recorderC = c->AddComponent<Recorder>("c");
    engine.Load({a, b, c});
    b->SetActive(false);
    // Removes the component at once and leaves its object c in the scene, so the search has to
    // leave out the component itself.
    runtime::Object::DestroyImmediate(recorderC.get());
    auto found = runtime::FindObjectsOfType<Recorder>();
    ASSERT_EQ(found.size(), 1u);
    EXPECT_EQ(found[0]->_label, "a");
    // With inactive ones included b is found beside a, but the destroyed component of c still is
    // not.
    EXPECT_EQ(runtime::FindObjectsOfType<Recorder>(true).size(), 2u);
}

}  // namespace
