/*
 * Builds small physics scenes and checks when contact and trigger callbacks arrive and how many
 * there are. A test creates its objects and colliders, calls Load, steps the engine with Frames
 * and then compares the text a ContactRecorder collected, such as "enter:" or "exit:" followed by
 * the other object's name. Moves are made by writing the transform between frames, so nothing is
 * reported until the next Frames call. The last test sets up many separate pairs in one scene to
 * pin down where overlap begins.
 */
#include <functional>

#include "runtime/physics/MeshCollider.h"
#include "tests/runtime/physics/PhysicsFixture.h"

using namespace physics_test;
using runtime::GameObject;

namespace {

class TriggerTest : public PhysicsFixture {};

TEST_F(TriggerTest, MovedKinematicEntersTriggerOnce) {
    auto zone = Object("Zone", {0, 0, 0});
    Box(*zone, {2, 2, 2}, true);
    auto zoneLog = zone->AddComponent<ContactRecorder>();
    // The zone spans -1 to 1 on x and the mover -5.25 to -4.75, so the first three frames must log
    // nothing.
    auto mover = Object("Mover", {-5, 0, 0});
    Box(*mover, {0.5f, 0.5f, 0.5f});
    Body(*mover, true, false);
    auto moverLog = mover->AddComponent<ContactRecorder>();
    Load();
    Frames(3);
    EXPECT_TRUE(zoneLog->log.empty());

    // The mover jumps into the zone without passing its edge. One frame has to be enough to notice
    // it, and both sides are told, each with the other's name.
    mover->GetTransform().SetPosition({0, 0, 0});
    Frames(1);
    EXPECT_EQ(zoneLog->log, (std::vector<std::string>{"enter:Mover"}));
    EXPECT_EQ(moverLog->log, (std::vector<std::string>{"enter:Zone"}));

    // Staying inside and moving within the trigger is no new overlap.
    mover->GetTransform().SetPosition({0.3f, 0, 0});
    Frames(10);
    EXPECT_EQ(zoneLog->Count("enter:Mover"), 1);

    mover->GetTransform().SetPosition({5, 0, 0});
    Frames(1);
    EXPECT_EQ(zoneLog->log, (std::vector<std::string>{"enter:Mover", "exit:Mover"}));

    // The exit has closed the earlier overlap, so coming back counts as a new enter.
    mover->GetTransform().SetPosition({0, 0, 0});
    Frames(1);
    EXPECT_EQ(zoneLog->Count("enter:Mover"), 2);
}

// Two static colliders never report.
TEST_F(TriggerTest, FallingBodyEntersTriggerOnce) {
    auto zone = Object("Zone", {0, 0, 0});
    Box(*zone, {4, 1, 4}, true);
    auto zoneLog = zone->AddComponent<ContactRecorder>();
    // A static solid inside the trigger: no rigid body on either side, so no callbacks.
    auto rock = Object("Rock", {1, 0, 1});
    Box(*rock, {0.5f, 0.5f, 0.5f});
    // The ball first touches the slab at y 0.75 and has left it below y -0.75. Falling along x 0,
    // z 0 with radius 0.25 it also misses the rock, whose near edges are at 0.75.
    auto ball = Object("Ball", {0, 3, 0});
    ball->AddComponent<runtime::SphereCollider>()->SetRadius(0.25f);
    Body(*ball);
    Load();
    Frames(120);  // falls through the trigger and on into the void
    EXPECT_EQ(zoneLog->Count("enter:Ball"), 1);
    EXPECT_EQ(zoneLog->Count("exit:Ball"), 1);
    EXPECT_EQ(zoneLog->Count("enter:Rock"), 0);
}

TEST_F(TriggerTest, RestingBodiesReportOneEnter) {
    Ground();
    auto crate = Object("Crate", {0, 2, 0});
    Box(*crate, {1, 1, 1});
    Body(*crate);
    auto log = crate->AddComponent<ContactRecorder>();
    Load();
    Frames(180);
    // Comparing the whole log shows that a contact lasting many steps adds no second hit, and that
    // a solid contact gives no trigger entry.
    EXPECT_EQ(log->log, (std::vector<std::string>{"hit:Ground"}));
    EXPECT_NEAR(crate->GetTransform().GetPosition().y, 0.5f, 0.05f);
}

// The registry forgets it.
TEST_F(TriggerTest, DisabledColliderStopsWithoutExit) {
    auto zone = Object("Zone", {0, 0, 0});
    auto trigger = Box(*zone, {2, 2, 2}, true);
    auto zoneLog = zone->AddComponent<ContactRecorder>();
    auto mover = Object("Mover", {0, 0, 0});
    Box(*mover, {0.5f, 0.5f, 0.5f});
    Body(*mover, true, false);
    Load();
    Frames(2);
    ASSERT_EQ(zoneLog->log, (std::vector<std::string>{"enter:Mover"}));
    // The index is read before the collider is disabled, because disabling sets RegistryIndex to
    // -1 while the registry slot itself lives on until the next step.
    int index = trigger->RegistryIndex();
    ASSERT_EQ(Physics().Colliders().Get(index), trigger);
    EXPECT_EQ(Physics().Colliders().GetGameObject(index), zone.get());

    trigger->SetEnabled(false);
    EXPECT_EQ(trigger->RegistryIndex(), -1);
    EXPECT_EQ(Physics().Colliders().Get(index), trigger) << "still resolves until the next step";
    Frames(5);
    EXPECT_EQ(zoneLog->log.size(), 1u);
    EXPECT_EQ(Physics().Colliders().Get(index), nullptr);

    // The overlap was dropped without an exit, so enabling the collider in the same place reports
    // a fresh enter.
    trigger->SetEnabled(true);
    Frames(1);
    EXPECT_EQ(zoneLog->Count("enter:Mover"), 2);
}

TEST_F(TriggerTest, IgnoredLayerPairNoTriggerOrContact) {
    Physics().Settings().SetLayersCollide(8, 10, false);
    auto zone = Object("Zone", {5, 0, 0}, 8);
    Box(*zone, {2, 2, 2}, true);
    auto zoneLog = zone->AddComponent<ContactRecorder>();
    auto mover = Object("Mover", {5, 0, 0}, 10);
    Box(*mover, {0.5f, 0.5f, 0.5f});
    Body(*mover, true, false);
    auto floor = Object("Floor", {0, -3, 0}, 10);
    Box(*floor, {10, 1, 10});
    // The floor's top is at y -2.5, so a crate that collided with it would rest at -2.25. A height
    // under -4 means it went right through.
    auto crate = Object("Crate", {0, -1, 0}, 8);
    Box(*crate, {0.5f, 0.5f, 0.5f});
    Body(*crate);
    Load();
    Frames(60);
    EXPECT_TRUE(zoneLog->log.empty());
    // The crate falls through the floor of the ignored layer.
    EXPECT_LT(crate->GetTransform().GetPosition().y, -4.f);
}

}  // namespace

namespace {

// A character's trigger capsule (radius 0.4, 2 high, kinematic) and something just inside its
// reach, just outside it or deep inside it, for each kind of shape: overlap means touching.
TEST_F(TriggerTest, OverlapIsExactForEveryShapeKind) {
    struct Case {
        const char* name;
        glm::vec3 at;  // the probe's centre from the standing capsule's
        bool overlaps;
        std::function<void(GameObject&)> shape;
    };
    auto sphere = [](float radius) {
        return [radius](GameObject& o) { o.AddComponent<runtime::SphereCollider>()->SetRadius(radius); };
    };
    auto lyingCapsule = [](GameObject& o) {
        auto capsule = o.AddComponent<runtime::CapsuleCollider>();
        capsule->SetRadius(0.1f);
        capsule->SetHeight(1.f);
        capsule->SetDirection(2);
    };
    auto box = [](GameObject& o) { o.AddComponent<runtime::BoxCollider>()->SetSize({0.5f, 0.5f, 0.5f}); };
    // The limits are sums of reaches. Sphere and box: 0.4 + 0.25 = 0.65, tried at 0.64 and 0.66,
    // or 0.63 and 0.67. Lying capsule: 0.4 + 0.1 = 0.5 at its side and 0.4 + 0.5 = 0.9 at its end.
    const std::vector<Case> cases = {
        {"sphere touching", {0.64f, 0, 0}, true, sphere(0.25f)},
        {"sphere apart", {0.66f, 0, 0}, false, sphere(0.25f)},
        {"sphere deep inside", {0, 0, 0}, true, sphere(0.1f)},
        {"capsule side touching", {0.49f, 0, 0}, true, lyingCapsule},
        {"capsule side apart", {0.52f, 0, 0}, false, lyingCapsule},
        // Lying along z, 1 long: its rounded end reaches 0.5 from its centre.
        {"capsule end touching", {0, 0, 0.88f}, true, lyingCapsule},
        {"capsule end apart", {0, 0, 0.92f}, false, lyingCapsule},
        {"capsule through", {0, 0, 0}, true, lyingCapsule},
        {"box touching", {0.63f, 0, 0}, true, box},
        {"box apart", {0.67f, 0, 0}, false, box},
        {"box deep inside", {0.1f, 0, 0}, true, box},
    };
    std::vector<ContactRecorder*> logs;
    for (size_t i = 0; i < cases.size(); ++i) {
        // Pairs stand 10 apart along z, far beyond any reach here, so a runner can meet no probe
        // but its own.
        float z = 10.f * static_cast<float>(i + 1);
        auto runner = Object("Runner", {0, 1, z});
        auto trigger = runner->AddComponent<runtime::CapsuleCollider>();
        trigger->SetRadius(0.4f);
        trigger->SetHeight(2.f);
        trigger->SetTrigger(true);
        Body(*runner, true, false);
        // These plain pointers own nothing and are read after the frames, when the local runner is
        // gone, so the object has to be kept alive elsewhere.
        logs.push_back(runner->AddComponent<ContactRecorder>().get());
        auto probe = Object(cases[i].name, glm::vec3(0, 1, z) + cases[i].at);
        cases[i].shape(*probe);
        Body(*probe, true, false);
    }
    // A static triangle mesh crossing the last capsule's place: the pair needs full contacts.
    auto wall = Object("Wall", {0, 1, -10});
    // Two triangles form a 4 by 4 square in the plane x = 0. The walker stands 0.3 from it with
    // radius 0.4, so it reaches 0.1 past the plane.
    wall->AddComponent<runtime::MeshCollider>()->SetMesh({{0, -2, -2}, {0, 2, -2}, {0, 2, 2}, {0, -2, 2}}, {0, 1, 2, 0, 2, 3});
    auto walker = Object("Walker", {0.3f, 1, -10});
    auto walkerTrigger = walker->AddComponent<runtime::CapsuleCollider>();
    walkerTrigger->SetRadius(0.4f);
    walkerTrigger->SetTrigger(true);
    Body(*walker, true, false);
    auto walkerLog = walker->AddComponent<ContactRecorder>();
    Load();
    Frames(3);
    for (size_t i = 0; i < cases.size(); ++i)
        EXPECT_EQ(logs[i]->Count(std::string("enter:") + cases[i].name), cases[i].overlaps ? 1 : 0) << cases[i].name;
    EXPECT_EQ(walkerLog->Count("enter:Wall"), 1);
}

}  // namespace
