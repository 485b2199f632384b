/*
 * Checks ray casts and sphere overlaps against small scenes of boxes whose faces lie at known
 * distances. Most rays start at the origin and run along z, so a box at z with depth d is hit at z
 * - d / 2. Queries often follow a change directly, with no frame in between, which shows that they
 * see the present state of the scene.
 */
#include <algorithm>

#include "runtime/physics/Physics.h"
#include "tests/runtime/physics/PhysicsFixture.h"

using namespace physics_test;
using runtime::Physics;
using runtime::RaycastHit;

namespace {

class RaycastTest : public PhysicsFixture {};

TEST_F(RaycastTest, HitGivesColliderPointNormalDistance) {
    auto wall = Object("Wall", {0, 0, 10});
    auto box = Box(*wall, {4, 4, 2});
    Load();
    RaycastHit hit;
    // The direction is 2 long on purpose: the distance still comes in world units, 10 - 2 / 2 = 9
    // to the near face, and not 4.5 in lengths of the direction.
    ASSERT_TRUE(Physics::Raycast({0, 0, 0}, {0, 0, 2}, hit));
    EXPECT_EQ(hit.collider, box);
    EXPECT_EQ(hit.GetGameObject(), wall.get());
    EXPECT_NEAR(hit.distance, 9.f, 1e-3f);
    EXPECT_NEAR(hit.point.z, 9.f, 1e-3f);
    EXPECT_NEAR(hit.normal.z, -1.f, 1e-3f);
}

TEST_F(RaycastTest, LayerMaskAndDistanceLimits) {
    auto near = Object("Near", {0, 0, 5}, 2);  // the ignore-ray-cast layer
    Box(*near, {1, 1, 1});
    auto mid = Object("Mid", {0, 0, 10}, 9);
    Box(*mid, {1, 1, 1});
    auto far = Object("Far", {0, 0, 20}, 10);
    Box(*far, {1, 1, 1});
    Load();
    struct Case {
        const char* label;
        float maxDistance;
        int mask;
        const char* expected;  // null: no hit
    };
    // The near faces are at 4.5, 9.5 and 19.5. A limit of 9.4 therefore ends before Mid and 9.6
    // reaches it, while 19 ends before Far. An empty mask or a limit of zero or less finds
    // nothing.
    const Case cases[] = {
        {"default mask skips layer 2", Physics::Infinity, Physics::DefaultRaycastLayers, "Mid"},
        {"all layers sees layer 2", Physics::Infinity, Physics::AllLayers, "Near"},
        {"mask of layer 10 only", Physics::Infinity, 1 << 10, "Far"},
        {"empty mask", Physics::Infinity, 0, nullptr},
        {"too short for the first face", 9.4f, Physics::DefaultRaycastLayers, nullptr},
        {"just reaches the first face", 9.6f, Physics::DefaultRaycastLayers, "Mid"},
        {"layer 10 beyond the limit", 19.f, 1 << 10, nullptr},
        {"zero distance", 0.f, Physics::AllLayers, nullptr},
        {"negative distance", -5.f, Physics::AllLayers, nullptr},
    };
    for (const Case& c : cases) {
        RaycastHit hit;
        bool found = Physics::Raycast({0, 0, 0}, {0, 0, 1}, hit, c.maxDistance, c.mask);
        if (c.expected == nullptr) {
            EXPECT_FALSE(found) << c.label;
        } else {
            // Fatal, unlike the check for no hit, because the next line uses the hit object.
            ASSERT_TRUE(found) << c.label;
            EXPECT_EQ(hit.GetGameObject()->GetName(), c.expected) << c.label;
        }
    }
    RaycastHit hit;
    // A direction without length cannot be turned into a unit vector, so this counts as no hit.
    EXPECT_FALSE(Physics::Raycast({0, 0, 0}, {0, 0, 0}, hit)) << "zero direction";
}

TEST_F(RaycastTest, SkipsDisabledAndIgnoredTriggers) {
    auto front = Object("Front", {0, 0, 5});
    auto frontBox = Box(*front, {1, 1, 1});
    auto zone = Object("Zone", {0, 0, 8});
    Box(*zone, {1, 1, 1}, true);
    auto back = Object("Back", {0, 0, 12});
    Box(*back, {1, 1, 1});
    Load();
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, hit));
    EXPECT_EQ(hit.GetGameObject(), front.get());

    // With the front box out, the ray meets the trigger next: queries take triggers in unless told
    // to ignore them.
    frontBox->SetEnabled(false);
    ASSERT_TRUE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, hit));
    EXPECT_EQ(hit.GetGameObject(), zone.get());
    ASSERT_TRUE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, hit, Physics::Infinity, Physics::DefaultRaycastLayers,
                                 runtime::QueryTriggerInteraction::Ignore));
    EXPECT_EQ(hit.GetGameObject(), back.get());

    // The order matters: the collider is switched on while its object is already inactive, and
    // that must not bring it back into the queries.
    front->SetActive(false);
    frontBox->SetEnabled(true);
    ASSERT_TRUE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, hit));
    EXPECT_EQ(hit.GetGameObject(), zone.get()) << "an inactive object's collider stays out";
}

TEST_F(RaycastTest, SeesMovedObjectsAndRightCollider) {
    auto crate = Object("Crate", {0, 0, 10});
    auto first = Box(*crate, {1, 1, 1});
    auto second = crate->AddComponent<runtime::BoxCollider>();
    // Moved 3 to the side, so a ray at x = 3 can meet just this collider and one at x = 0 just the
    // first. Both hang on one body, and the hit has to tell them apart.
    second->SetCenter({3, 0, 0});
    Body(*crate, true, false);
    auto post = Object("Post", {0, 0, 30});
    Box(*post, {1, 1, 1});
    Load();
    Frames(1);
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast({3, 0, 0}, {0, 0, 1}, hit));
    EXPECT_EQ(hit.collider, second.get());
    ASSERT_TRUE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, hit));
    EXPECT_EQ(hit.collider, first);

    second->SetEnabled(false);
    EXPECT_FALSE(Physics::Raycast({3, 0, 0}, {0, 0, 1}, hit, 20.f)) << "a body's disabled collider is gone";
    ASSERT_TRUE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, hit));
    EXPECT_EQ(hit.collider, first);
    Frames(3);

    // Post has no body and no frame runs before the query, so the new place must be picked up by
    // the ray cast itself. Its face is now at 1.5, in front of the crate's at 9.5.
    post->GetTransform().SetPosition({0, 0, 2});
    ASSERT_TRUE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, hit));
    EXPECT_EQ(hit.GetGameObject(), post.get());
}

TEST_F(RaycastTest, OverlapHonoursDistanceLayersTriggers) {
    auto nearBox = Object("NearBox", {1.4f, 0, 0});
    Box(*nearBox, {1, 1, 1});  // its face is 0.9 from the centre
    auto farBox = Object("FarBox", {3, 0, 0});
    Box(*farBox, {1, 1, 1});
    auto zone = Object("Zone", {0, 0, 1}, 10);
    Box(*zone, {1, 1, 1}, true);
    Load();
    auto names = [](const std::vector<runtime::Collider*>& found) {
        std::vector<std::string> out;
        for (auto* c : found) out.push_back(c->GetGameObject().GetName());
        // Sorted because the order in which an overlap reports colliders is not part of what is
        // tested.
        std::sort(out.begin(), out.end());
        return out;
    };
    // NearBox begins at 1.4 - 0.5 = 0.9, inside radius 1 but outside 0.8. FarBox begins at 2.5,
    // beyond both. Zone begins at 0.5 and is in reach of both.
    EXPECT_EQ(names(Physics::OverlapSphere({0, 0, 0}, 1.f)), (std::vector<std::string>{"NearBox", "Zone"}));
    EXPECT_EQ(names(Physics::OverlapSphere({0, 0, 0}, 0.8f)), (std::vector<std::string>{"Zone"}));
    // The mask holds all layers but 10, the one Zone is on.
    EXPECT_EQ(names(Physics::OverlapSphere({0, 0, 0}, 1.f, ~(1 << 10))), (std::vector<std::string>{"NearBox"}));
    EXPECT_EQ(names(Physics::OverlapSphere({0, 0, 0}, 1.f, Physics::AllLayers, runtime::QueryTriggerInteraction::Ignore)),
              (std::vector<std::string>{"NearBox"}));
}

}  // namespace
