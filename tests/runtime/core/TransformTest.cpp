/*
 * Checks transform arithmetic against values worked out by hand: how a child's placement follows
 * from its parent's, and how directions and angles convert into rotations and back.
 */
#include <gtest/gtest.h>

#include "runtime/scene/GameObject.h"

using runtime::GameObject;

namespace {

// Compares each component within 1e-4, which leaves room for float rounding in the rotations.
void ExpectNear(const glm::vec3& a, const glm::vec3& b) {
    EXPECT_NEAR(a.x, b.x, 1e-4f);
    EXPECT_NEAR(a.y, b.y, 1e-4f);
    EXPECT_NEAR(a.z, b.z, 1e-4f);
}

TEST(TransformTest, ParentsComposeAndSurviveReparent) {
    auto parent = GameObject::Create("p");
    auto child = GameObject::Create("c");
    parent->GetTransform().SetPosition({5, 0, 0});
    parent->GetTransform().SetEulerAngles({0, 90, 0});
    parent->GetTransform().SetLocalScale({2, 2, 2});
    child->SetParent(parent.get(), false);
    child->GetTransform().SetLocalPosition({0, 0, 1});
    // The local (0, 0, 1) is doubled to (0, 0, 2), turned 90 degrees about y to (2, 0, 0) and
    // moved by 5, giving (7, 0, 0).
    ExpectNear(child->GetTransform().GetPosition(), {7, 0, 0});
    ExpectNear(child->GetTransform().Forward(), {1, 0, 0});
    ExpectNear(parent->GetTransform().InverseTransformPoint({7, 0, 0}), {0, 0, 1});
    child->SetParent(nullptr, true);
    ExpectNear(child->GetTransform().GetPosition(), {7, 0, 0});
    // The child had scale 1; to keep its world size without a parent it takes over the 2.
    ExpectNear(child->GetTransform().GetLocalScale(), {2, 2, 2});
}

TEST(TransformTest, LookRotationAndEulerRoundTrip) {
    auto object = GameObject::Create("o");
    object->GetTransform().LookAt({0, 0, -3});
    ExpectNear(object->GetTransform().Forward(), {0, 0, -1});
    ExpectNear(object->GetTransform().Up(), {0, 1, 0});
    // Angles are read back in the range from 0 to 360, so 300 must not return as -60.
    for (glm::vec3 euler : {glm::vec3(10, 20, 30), glm::vec3(300, 45, 0), glm::vec3(0, 270, 90)}) {
        object->GetTransform().SetEulerAngles(euler);
        ExpectNear(object->GetTransform().GetEulerAngles(), euler);
    }
}

}  // namespace
