/*
 * Checks a two-step start-up: InjectAll calls Inject on the live entries in list order, and
 * WakeAll then calls Wake. PlainDependency registers itself under IProbe while it is injected and
 * writes both calls to a shared log, which the tests compare to see what ran and in which order.
 * Log and registry are both static, so the fixture empties them before each test.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/di/DIContainer.h"
#include "engine/di/IAwake.h"
#include "engine/di/InjectorDependencies.h"
#include "engine/exceptions/ArgumentNullException.h"
#include "engine/exceptions/ArgumentOutOfRangeException.h"
#include "runtime/components/Component.h"
#include "runtime/scene/GameObject.h"
#include "tests/support/TestEngine.h"

using Engine::DI::DIContainer;
using Engine::DI::IDependency;
using Engine::DI::InjectorDependencies;

namespace {

// The list is created on first use and shared by the dependency classes and the tests.
std::vector<std::string>& Calls() {
    static std::vector<std::string> s_Calls;
    return s_Calls;
}

class IProbe {
public:
    virtual ~IProbe() = default;
};

// A plain service that registers itself and records its inject and wake calls.
class PlainDependency : public runtime::Object, public IDependency, public Engine::IAwake, public IProbe {
public:
    explicit PlainDependency(std::string label, bool throws = false)
        : m_Label(std::move(label)), m_Throws(throws) {}
    void Inject() override {
        // The call is logged before the possible throw, so a failing injection leaves its line in
        // the log but no entry under IProbe.
        Calls().push_back(m_Label + ".Inject");
        if (m_Throws) throw std::runtime_error("inject failed");
        DIContainer::Register<IProbe>(SharedAs<IProbe>());
    }
    void Wake() override {
        // The number in brackets is how many probes are registered at the moment of waking, so the
        // log also shows how far injection had got.
        Calls().push_back(m_Label + ".Wake(" + std::to_string(DIContainer::Collect<IProbe>().size()) + ")");
    }
    std::string m_Label;
    bool m_Throws;
};

// A scene component dependency without a wake operation.
class SceneDependency : public runtime::Component, public IDependency {
public:
    void Inject() override { Calls().push_back("scene.Inject"); }
};

// Gives the filtering test an object that is alive but has no IDependency base.
class NotADependency : public runtime::Component {};

class InjectorTest : public ::testing::Test {
protected:
    void SetUp() override {
        Calls().clear();
        // Services left by an earlier test would otherwise raise the counts written by Wake.
        DIContainer::Clear<IProbe>();
    }
    testing_support::TestEngine m_Engine;
};

TEST_F(InjectorTest, FromObjectsKeepsDependenciesInOrder) {
    auto root = runtime::GameObject::Create("Root");
    auto plain = root->AddComponent<NotADependency>();
    auto scene = root->AddComponent<SceneDependency>();
    auto service = std::make_shared<PlainDependency>("a");
    m_Engine.Load({root});

    // Of the four objects, the component without IDependency and the null are dropped. The other
    // two keep their relative order and move up to indexes 0 and 1.
    InjectorDependencies injector(
        std::vector<std::shared_ptr<runtime::Object>>{plain, nullptr, service, scene});
    ASSERT_EQ(injector.Count(), 2);
    EXPECT_EQ(injector[0].Get(), static_cast<IDependency*>(service.get()));
    EXPECT_EQ(injector[1].Get(), static_cast<IDependency*>(scene.get()));
    // With two entries the valid indexes are 0 and 1, so both one past the end and a negative
    // index are refused.
    EXPECT_THROW(injector[2], Engine::Exceptions::ArgumentOutOfRangeException);
    EXPECT_THROW(injector[-1], Engine::Exceptions::ArgumentOutOfRangeException);
}

// A template, so that the constructors for both element types are held to the same message.
template <class Sequence>
void ExpectNullDependencies() {
    const Sequence* missing = nullptr;
    try {
        InjectorDependencies injector(missing);
        FAIL() << "expected an argument-null exception";
    } catch (const Engine::Exceptions::ArgumentNullException& error) {
        EXPECT_STREQ(error.what(), "The dependencies has a null value!.");
    }
}

TEST_F(InjectorTest, MissingSequencesAreRefused) {
    ExpectNullDependencies<std::vector<std::shared_ptr<IDependency>>>();
    ExpectNullDependencies<std::vector<std::shared_ptr<runtime::Object>>>();
    // The typed variable selects the overload that takes a pointer to a sequence.
    const std::vector<std::shared_ptr<IDependency>>* none = nullptr;
    InjectorDependencies injector;
    EXPECT_THROW(injector.AddDependencies(none), Engine::Exceptions::ArgumentNullException);
}

TEST_F(InjectorTest, InjectAllSkipsNullAndDeadInOrder) {
    auto root = runtime::GameObject::Create("Root");
    auto destroyed = root->AddComponent<SceneDependency>();
    m_Engine.Load({root});
    InjectorDependencies injector;
    injector.AddDependency(std::make_shared<PlainDependency>("a"));
    injector.AddDependency(nullptr);
    injector.AddDependency(destroyed);
    injector.AddDependency(std::make_shared<PlainDependency>("b"));
    // The component is destroyed after it was added, so only a check made during InjectAll can
    // skip it. The null was accepted by AddDependency and is skipped in the same walk.
    runtime::Object::DestroyImmediate(destroyed.get());

    injector.InjectAll();
    EXPECT_EQ(Calls(), (std::vector<std::string>{"a.Inject", "b.Inject"}));
}

TEST_F(InjectorTest, EveryRegistrationPrecedesTheFirstWake) {
    InjectorDependencies injector;
    injector.AddDependencies(
        {std::make_shared<PlainDependency>("a"), nullptr, std::make_shared<PlainDependency>("b")});
    injector.InjectAll();
    injector.WakeAll();
    // Both wakes see 2. If each object were woken right after its own injection, the first would
    // log a.Wake(1).
    EXPECT_EQ(Calls(), (std::vector<std::string>{"a.Inject", "b.Inject", "a.Wake(2)", "b.Wake(2)"}));
}

TEST_F(InjectorTest, ThrowingInjectStopsTheWalk) {
    InjectorDependencies injector;
    injector.AddDependencies({std::make_shared<PlainDependency>("a"),
                              std::make_shared<PlainDependency>("bad", true),
                              std::make_shared<PlainDependency>("c")});
    EXPECT_THROW(injector.InjectAll(), std::runtime_error);
    // The exception leaves InjectAll, so "c" is not reached. Nothing is rolled back: "a" stays
    // registered, and "bad" threw before it could register, which gives a count of 1.
    EXPECT_EQ(Calls(), (std::vector<std::string>{"a.Inject", "bad.Inject"}));
    EXPECT_EQ(DIContainer::Collect<IProbe>().size(), 1u);
}

}  // namespace
