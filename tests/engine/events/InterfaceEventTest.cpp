/*
 * Pins down how an interface channel behaves when its subscribers change, die or throw around an
 * invocation. Each test subscribes listeners, passes Call to Invoke and compares a shared log of
 * labels in the order they were heard. A Listener can carry an action that runs inside its Heard,
 * which lets a test alter the channel in the middle of a walk. The expected results are those of a
 * walk by position over the live list, not over a copy.
 */
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/events/Event.h"
#include "engine/events/InterfaceEvent.h"
#include "engine/exceptions/ArgumentNullException.h"
#include "runtime/components/Component.h"
#include "runtime/scene/GameObject.h"
#include "tests/support/TestEngine.h"

namespace {

class IListener {
public:
    virtual ~IListener() = default;
    virtual void Heard() = 0;
};

std::vector<std::string>& Heard() {
    static std::vector<std::string> s_Heard;
    return s_Heard;
}

// A plain listener that can run an action when it hears the channel.
class Listener : public runtime::Object, public IListener {
public:
    explicit Listener(std::string label) : m_Label(std::move(label)) {}
    // Inside the class the name Heard means this method, so the log needs the :: prefix. The label
    // is written before the action runs, so a listener that throws is still recorded.
    void Heard() override {
        ::Heard().push_back(m_Label);
        if (m_OnHeard) m_OnHeard();
    }
    std::string m_Label;
    std::function<void()> m_OnHeard;
};

class SceneListener : public runtime::Component, public IListener {
public:
    void Heard() override { ::Heard().push_back("scene"); }
};

// The listener arrives as a reference, so the channel itself has to skip entries that are no
// longer alive.
void Call(IListener& listener) {
    listener.Heard();
}

class InterfaceEventTest : public ::testing::Test {
protected:
    void SetUp() override { Heard().clear(); }
    std::shared_ptr<Listener> Make(const std::string& label) { return std::make_shared<Listener>(label); }
    // The fixture is built anew for each test, so the channel starts empty without any clearing.
    Engine::InterfaceEvent<IListener> m_Channel;
};

TEST_F(InterfaceEventTest, EmptyIsNoOpNullIsRefused) {
    m_Channel.Invoke(Call);
    EXPECT_TRUE(Heard().empty());
    EXPECT_THROW(m_Channel.Subscribe(nullptr), Engine::Exceptions::ArgumentNullException);
    EXPECT_THROW(m_Channel.Unsubscribe(nullptr), Engine::Exceptions::ArgumentNullException);
    EXPECT_TRUE(m_Channel.Subscribers().empty());
}

// One unsubscribe takes one of the two calls away.
TEST_F(InterfaceEventTest, DoubleSubscriberCalledTwice) {
    auto a = Make("a");
    m_Channel.Subscribe(a);
    m_Channel.Subscribe(a);
    m_Channel.Invoke(Call);
    EXPECT_EQ(Heard(), (std::vector<std::string>{"a", "a"}));
    Heard().clear();
    m_Channel.Unsubscribe(a);
    m_Channel.Invoke(Call);
    EXPECT_EQ(Heard(), (std::vector<std::string>{"a"}));
}

TEST_F(InterfaceEventTest, AddedDuringInvokeIsCalledToo) {
    auto a = Make("a");
    auto b = Make("b");
    auto late = Make("late");
    a->m_OnHeard = [&] {
        // The size test makes the subscription happen once: it is 2 on the first call and 3
        // afterwards. The new entry lands at the end, which the walk has not reached yet, so it is
        // heard in the same invocation.
        if (m_Channel.Subscribers().size() == 2) m_Channel.Subscribe(late);
    };
    m_Channel.Subscribe(a);
    m_Channel.Subscribe(b);
    m_Channel.Invoke(Call);
    EXPECT_EQ(Heard(), (std::vector<std::string>{"a", "b", "late"}));
}

TEST_F(InterfaceEventTest, SelfUnsubscribeSkipsNextOnce) {
    auto a = Make("a");
    auto b = Make("b");
    auto c = Make("c");
    // The action captures the pointer by reference; a copy would make the listener own itself and
    // never be freed. When it removes itself at index 0, "b" slides into that place and the walk
    // goes on to index 1, which is now "c". The second invocation finds "b" and "c" in their
    // settled places.
    a->m_OnHeard = [&] { m_Channel.Unsubscribe(a); };
    for (auto& listener : {a, b, c}) m_Channel.Subscribe(listener);
    m_Channel.Invoke(Call);
    EXPECT_EQ(Heard(), (std::vector<std::string>{"a", "c"}));
    Heard().clear();
    m_Channel.Invoke(Call);
    EXPECT_EQ(Heard(), (std::vector<std::string>{"b", "c"}));
}

TEST_F(InterfaceEventTest, DeadSkippedUntilCleanNulls) {
    testing_support::TestEngine engine;
    auto root = runtime::GameObject::Create("Root");
    auto scene = root->AddComponent<SceneListener>();
    engine.Load({root});
    m_Channel.Subscribe(scene);
    // No local variable holds this listener, so the channel's own entry is what keeps it alive to
    // be heard.
    m_Channel.Subscribe(Make("a"));
    runtime::Object::DestroyImmediate(scene.get());

    m_Channel.Invoke(Call);
    EXPECT_EQ(Heard(), (std::vector<std::string>{"a"}));
    EXPECT_EQ(m_Channel.Subscribers().size(), 2u);
    // Invoking skips the destroyed entry but leaves it in the list; this call is what takes it
    // out.
    m_Channel.CleanNulls();
    EXPECT_EQ(m_Channel.Subscribers().size(), 1u);
}

TEST_F(InterfaceEventTest, ThrowStopsTheInvocation) {
    auto a = Make("a");
    a->m_OnHeard = [] { throw std::runtime_error("listener failed"); };
    m_Channel.Subscribe(a);
    m_Channel.Subscribe(Make("b"));
    EXPECT_THROW(m_Channel.Invoke(Call), std::runtime_error);
    EXPECT_EQ(Heard(), (std::vector<std::string>{"a"}));
}

// Subscriptions made on the event show up in its Events channel: the first invocation gives "a"
// and "b", the second only "b".
TEST_F(InterfaceEventTest, EventForwardsToItsChannel) {
    Engine::Event<IListener> published;
    auto a = Make("a");
    published.Subscribe(a);
    published.Subscribe(Make("b"));
    published.Events.Invoke(Call);
    published.Unsubscribe(a);
    published.Events.Invoke(Call);
    EXPECT_EQ(Heard(), (std::vector<std::string>{"a", "b", "b"}));
    published.UnsubscribeAll();
    EXPECT_TRUE(published.Events.Subscribers().empty());
}

}  // namespace
