/*
 * Guards the cached world placement of transforms against stale values. For each way of changing a
 * placement, it builds a small tree, reads all the values so that they are cached, makes one
 * change and compares every object again. The tree is top, middle and leaf in a chain, with a
 * separate object to move things under.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "runtime/scene/GameObject.h"
#include "tests/support/FreshTransform.h"

using runtime::GameObject;
using testing_support::ExpectFresh;

namespace {

// Every path that changes a placement: the changed object and everything below it read fresh
// values at once, even when their world values had been read (and cached) just before.
TEST(TransformCache, EveryChangeReachesEverythingBelow) {
    struct Case {
        const char* name;
        // Gets all four objects, so a case can change any of them or move one under another.
        std::function<void(GameObject& top, GameObject& middle, GameObject& leaf, GameObject& other)> change;
    };
    const std::vector<Case> cases = {
        {"top SetPosition", [](auto& top, auto&, auto&, auto&) { top.GetTransform().SetPosition({3, -2, 7}); }},
        {"top SetLocalPosition", [](auto& top, auto&, auto&, auto&) { top.GetTransform().SetLocalPosition({-1, 4, 2}); }},
        {"top Translate", [](auto& top, auto&, auto&, auto&) { top.GetTransform().Translate({0.5f, 0, -3}); }},
        {"top SetRotation", [](auto& top, auto&, auto&, auto&) { top.GetTransform().SetRotation(glm::angleAxis(1.f, glm::vec3(0, 1, 0))); }},
        {"top SetLocalScale", [](auto& top, auto&, auto&, auto&) { top.GetTransform().SetLocalScale({2, 0.5f, 3}); }},
        {"middle SetLocalRotation", [](auto&, auto& middle, auto&, auto&) { middle.GetTransform().SetLocalRotation(glm::angleAxis(0.7f, glm::vec3(1, 0, 0))); }},
        {"middle SetEulerAngles", [](auto&, auto& middle, auto&, auto&) { middle.GetTransform().SetEulerAngles({10, 200, 30}); }},
        {"middle SetLocalEulerAngles", [](auto&, auto& middle, auto&, auto&) { middle.GetTransform().SetLocalEulerAngles({0, 0, 90}); }},
        {"middle LookAt", [](auto&, auto& middle, auto&, auto&) { middle.GetTransform().LookAt({9, 1, -4}); }},
        {"middle SetForward", [](auto&, auto& middle, auto&, auto&) { middle.GetTransform().SetForward({1, 0, 1}); }},
        {"middle under other, world kept", [](auto&, auto& middle, auto&, auto& other) { middle.SetParent(&other, true); }},
        {"middle under other, local kept", [](auto&, auto& middle, auto&, auto& other) { middle.SetParent(&other, false); }},
        {"middle to the root", [](auto&, auto& middle, auto&, auto&) { middle.SetParent(nullptr, false); }},
        {"leaf moved under top", [](auto& top, auto&, auto& leaf, auto&) { leaf.SetParent(&top, false); }},
        {"other moved, then middle under it", [](auto&, auto& middle, auto&, auto& other) {
             middle.SetParent(&other, false);
             // This read fills the cache under the new parent. Without it the world values would
             // still be waiting to be computed, and the scale change on the next line could not
             // show up as stale.
             middle.GetTransform().GetPosition();
             other.GetTransform().SetLocalScale({0.25f, 1, 1});
         }},
    };
    for (const Case& test : cases) {
        // Built anew for each case, so one change never affects the start of the next.
        auto top = GameObject::Create("top");
        auto middle = GameObject::Create("middle");
        auto leaf = GameObject::Create("leaf");
        auto other = GameObject::Create("other");
        top->GetTransform().SetPosition({1, 2, 3});
        top->GetTransform().SetEulerAngles({0, 45, 0});
        top->GetTransform().SetLocalScale({2, 2, 2});
        // The other object has a placement unlike top's, so moving middle under it really changes
        // the world values when the local ones are kept.
        other->GetTransform().SetPosition({-5, 0, 1});
        other->GetTransform().SetEulerAngles({30, 0, 0});
        middle->SetParent(top.get(), false);
        middle->GetTransform().SetLocalPosition({0, 1, 2});
        leaf->SetParent(middle.get(), false);
        leaf->GetTransform().SetLocalPosition({1, 0, 0});
        leaf->GetTransform().SetLocalEulerAngles({0, 0, 20});
        // Checks the starting state and, by reading the values, gets them cached before the
        // change. Skipping this pass would let a missing invalidation go unnoticed.
        for (GameObject* o : {top.get(), middle.get(), leaf.get(), other.get()}) ExpectFresh(*o, std::string(test.name) + " (before)");
        test.change(*top, *middle, *leaf, *other);
        // Looks at all four objects, including those the case should not have touched.
        for (GameObject* o : {top.get(), middle.get(), leaf.get(), other.get()}) ExpectFresh(*o, test.name);
    }
}

}  // namespace
