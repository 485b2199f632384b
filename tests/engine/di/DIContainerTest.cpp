/*
 * Exercises a typed registry through its static calls: entries go in with Register,
 * RegisterAsSingle or RegisterRange and come out through AsSingle, Collect or ToArray. Lists
 * outlive a test, so each test picks its own number for IService<N> and so gets a list that starts
 * empty. PlainService stands for entries that the list itself keeps alive, SceneService for
 * components that a scene can destroy while they are still listed. Tests that need destruction or
 * unloading create a TestEngine first and load the root object before they register its
 * components.
 */
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "engine/di/DIContainer.h"
#include "engine/di/DIExtension.h"
#include "engine/exceptions/ArgumentNullException.h"
#include "engine/exceptions/NullReferenceException.h"
#include "runtime/components/Component.h"
#include "runtime/scene/GameObject.h"
#include "tests/support/TestEngine.h"

using Engine::DI::DIContainer;
using Engine::DI::DIExtension;

namespace {

// Each test uses key types of its own, since the registry is process-wide.
template <int N>
class IService {
public:
    virtual ~IService() = default;
    virtual int Id() const = 0;
};

template <int N>
class PlainService : public runtime::Object, public IService<N> {
public:
    explicit PlainService(int id) : m_Id(id) {}
    int Id() const override { return m_Id; }
    int m_Id;
};

template <int N>
class SceneService : public runtime::Component, public IService<N> {
public:
    int Id() const override { return _id; }
    int _id = 0;
};

template <int N>
std::shared_ptr<SceneService<N>> AddSceneService(const std::shared_ptr<runtime::GameObject>& object, int id) {
    // The component is built without arguments, so its id can only be set afterwards; until then
    // Id() returns 0.
    auto component = object->AddComponent<SceneService<N>>();
    component->_id = id;
    return component;
}

TEST(DIContainer, NeverRegisteredKeyIsEmpty) {
    EXPECT_EQ(DIContainer::AsSingle<IService<1>>(), nullptr);
    EXPECT_TRUE(DIContainer::Collect<IService<1>>().empty());
    EXPECT_TRUE(DIContainer::ToArray<IService<1>>().empty());
}

TEST(DIContainer, SingleAndCollectionRegistrations) {
    auto a = std::make_shared<PlainService<2>>(1);
    auto b = std::make_shared<PlainService<2>>(2);
    auto c = std::make_shared<PlainService<2>>(3);
    using Key = IService<2>;

    DIContainer::RegisterAsSingle<Key>(a);
    // The second single registration replaces the first: the count stays 1 and the id changes from
    // 1 to 2.
    DIContainer::RegisterAsSingle<Key>(b);
    ASSERT_EQ(DIContainer::Collect<Key>().size(), 1u);
    EXPECT_EQ(DIContainer::AsSingle<Key>()->Id(), 2);

    DIContainer::Clear<Key>();
    DIContainer::Register<Key>(a);
    DIContainer::Register<Key>(b);
    // A single registration also replaces entries added with Register: a and b are both dropped
    // and only c, with id 3, is left.
    DIContainer::RegisterAsSingle<Key>(c);
    ASSERT_EQ(DIContainer::Collect<Key>().size(), 1u);
    EXPECT_EQ(DIContainer::AsSingle<Key>()->Id(), 3);

    DIContainer::Clear<Key>();
    DIContainer::RegisterAsSingle<Key>(a);
    // The other way round nothing is replaced. Register appends to the single entry, giving two,
    // and AsSingle answers with the newest, id 2.
    DIContainer::Register<Key>(b);
    EXPECT_EQ(DIContainer::Collect<Key>().size(), 2u);
    EXPECT_EQ(DIContainer::AsSingle<Key>()->Id(), 2);
}

TEST(DIContainer, RegisterAsSingleRefusesNullKeepsList) {
    using Key = IService<3>;
    // An entry goes in first so that the checks after the refused call can tell a kept list from
    // one that was emptied before the null was noticed.
    DIContainer::RegisterAsSingle<Key>(std::make_shared<PlainService<3>>(7));
    try {
        DIContainer::RegisterAsSingle<Key>(nullptr);
        FAIL() << "expected a null-reference exception";
    } catch (const Engine::Exceptions::NullReferenceException& error) {
        EXPECT_STREQ(error.what(), "eventObject has a null value!...");
    }
    ASSERT_EQ(DIContainer::Collect<Key>().size(), 1u);
    EXPECT_EQ(DIContainer::AsSingle<Key>()->Id(), 7);
}

TEST(DIContainer, NullRegistrationIsListedButNotLive) {
    using Key = IService<4>;
    DIContainer::Register<Key>(std::make_shared<PlainService<4>>(1));
    // The null becomes the newest entry. It counts in ToArray, but AsSingle has to step back over
    // it to reach id 1.
    DIContainer::Register<Key>(nullptr);
    EXPECT_EQ(DIContainer::ToArray<Key>().size(), 2u);
    EXPECT_EQ(DIContainer::AsSingle<Key>()->Id(), 1);
}

TEST(DIContainer, DestroyedNewestYieldsToOlderLive) {
    testing_support::TestEngine engine;
    using Key = IService<5>;
    auto root = runtime::GameObject::Create("Root");
    auto older = AddSceneService<5>(root, 1);
    auto newer = AddSceneService<5>(root, 2);
    engine.Load({root});
    DIContainer::Register<Key>(older);
    DIContainer::Register<Key>(newer);
    EXPECT_EQ(DIContainer::AsSingle<Key>()->Id(), 2);

    // The local pointer and the list entry stay non-null after this call, so AsSingle must test
    // whether the object is alive, not just whether the pointer is set. The answers go from 2 to 1
    // and then to null.
    runtime::Object::DestroyImmediate(newer.get());
    EXPECT_EQ(DIContainer::AsSingle<Key>()->Id(), 1);
    // The container still lists the destroyed entry.
    EXPECT_EQ(DIContainer::Collect<Key>().size(), 2u);

    runtime::Object::DestroyImmediate(older.get());
    EXPECT_EQ(DIContainer::AsSingle<Key>(), nullptr);
}

TEST(DIContainer, SceneEntriesLetUnloadedScenesGo) {
    using Key = IService<6>;
    // A weak pointer observes the component without keeping it alive, so it can be read after the
    // block to see whether anything still owns it.
    std::weak_ptr<SceneService<6>> watch;
    {
        // The engine and the local pointers live in this block. They must be gone before the check
        // below, or they could keep the component alive and hide what the registry does.
        testing_support::TestEngine engine;
        auto root = runtime::GameObject::Create("Root");
        auto service = AddSceneService<6>(root, 1);
        watch = service;
        engine.Load({root});
        DIContainer::Register<Key>(service);
        engine.Load({runtime::GameObject::Create("Next")}, "Next");
        engine.Frames(1);
    }
    EXPECT_TRUE(watch.expired());
    EXPECT_EQ(DIContainer::AsSingle<Key>(), nullptr);
}

// The counterpart for objects outside a scene: once the block ends, the list entry is the last
// owner. The service therefore survives until Clear, which releases it at once.
TEST(DIContainer, PlainObjectsStayAliveWhileListed) {
    using Key = IService<7>;
    std::weak_ptr<PlainService<7>> watch;
    {
        auto service = std::make_shared<PlainService<7>>(9);
        watch = service;
        DIContainer::Register<Key>(service);
    }
    ASSERT_FALSE(watch.expired());
    EXPECT_EQ(DIContainer::AsSingle<Key>()->Id(), 9);
    DIContainer::Clear<Key>();
    EXPECT_TRUE(watch.expired());
}

TEST(DIContainer, KeyIsTheNamedTypeNotTheDynamicType) {
    auto service = std::make_shared<PlainService<8>>(1);
    // The entry is filed under the type named in the call. Asking for PlainService<8> looks in a
    // different list, which is empty, although the object is of that class.
    DIContainer::RegisterAsSingle<IService<8>>(service);
    EXPECT_EQ(DIContainer::AsSingle<PlainService<8>>(), nullptr);
    EXPECT_NE(DIContainer::AsSingle<IService<8>>(), nullptr);
    // The typed lookup finds it under its key as the derived type.
    EXPECT_EQ((DIContainer::AsSingle<IService<8>, PlainService<8>>()), service);
    // The entry exists under the key but is not a GameObject, so the typed lookup gives null
    // instead of throwing.
    EXPECT_EQ((DIContainer::AsSingle<IService<8>, runtime::GameObject>()), nullptr);
}

TEST(DIContainer, CollectIsLiveToArrayIsSnapshot) {
    using Key = IService<9>;
    // This reference is taken while the list is still empty and must stay valid as entries arrive.
    // One Register and a range of two bring it to three, in order of registration, while the
    // snapshot stays empty.
    auto& list = DIContainer::Collect<Key>();
    auto snapshot = DIContainer::ToArray<Key>();
    DIContainer::Register<Key>(std::make_shared<PlainService<9>>(1));
    DIContainer::RegisterRange<Key>(std::vector<std::shared_ptr<PlainService<9>>>{
        std::make_shared<PlainService<9>>(2), std::make_shared<PlainService<9>>(3)});
    ASSERT_EQ(list.size(), 3u);
    EXPECT_EQ(list[2]->Id(), 3);
    EXPECT_TRUE(snapshot.empty());
    // A typed null pointer picks the overload that takes a pointer to a sequence. The call throws
    // and leaves the three entries as they were.
    const std::vector<std::shared_ptr<PlainService<9>>>* missing = nullptr;
    EXPECT_THROW(DIContainer::RegisterRange<Key>(missing), Engine::Exceptions::ArgumentNullException);
    EXPECT_EQ(list.size(), 3u);
}

TEST(DIContainer, StoresOfBothLoadsAddUpOlderFirst) {
    testing_support::TestEngine engine;
    using Key = IService<10>;
    // Loading a scene does not empty the registry. The entry of the first pass stays at index 0
    // and that of the second follows at index 1.
    for (int load = 1; load <= 2; ++load) {
        engine.Load({runtime::GameObject::Create("Scene")});
        DIContainer::Register<Key>(std::make_shared<PlainService<10>>(load));
    }
    auto stores = DIContainer::ToArray<Key>();
    ASSERT_EQ(stores.size(), 2u);
    EXPECT_EQ(stores[0]->Id(), 1);
    EXPECT_EQ(stores[1]->Id(), 2);
}

TEST(DIExtension, NonNullYieldsLiveElementsLazily) {
    testing_support::TestEngine engine;
    using Key = IService<11>;
    auto root = runtime::GameObject::Create("Root");
    auto destroyed = AddSceneService<11>(root, 2);
    engine.Load({root});
    DIContainer::Register<Key>(std::make_shared<PlainService<11>>(1));
    DIContainer::Register<Key>(destroyed);
    DIContainer::Register<Key>(nullptr);

    // The sequence is made before the next two changes on purpose. When the loop runs, the list
    // holds 1, the destroyed 2, null and 3, so the result {1, 3} shows that filtering happens
    // during the walk.
    auto live = DIExtension::NonNull(DIContainer::Collect<Key>());
    DIContainer::Register<Key>(std::make_shared<PlainService<11>>(3));
    runtime::Object::DestroyImmediate(destroyed.get());

    std::vector<int> ids;
    for (const auto& entry : live) ids.push_back(entry->Id());
    EXPECT_EQ(ids, (std::vector<int>{1, 3}));
    // A second enumeration starts again from the first element.
    int again = 0;
    for (const auto& entry : live) again += entry ? 1 : 0;
    EXPECT_EQ(again, 2);
}

// Because the sequence is lazy, a null source is only noticed when the loop asks for its first
// element.
TEST(DIExtension, MissingSourceFailsAtTheFirstStep) {
    const std::vector<std::shared_ptr<int>>* missing = nullptr;
    auto sequence = DIExtension::NonNull(missing);  // making it does not fail
    try {
        for (const auto& element : sequence) (void)element;
        FAIL() << "expected an argument-null exception";
    } catch (const Engine::Exceptions::ArgumentNullException& error) {
        EXPECT_STREQ(error.what(), "The source has a null value!..");
    }
}

}  // namespace
