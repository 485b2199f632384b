/*
 * Simulates ropes under a solver and judges them by particle positions, contacts and kinetic
 * energy. A test creates its objects, hangs a rope between them, hands the roots to the engine and
 * lets the rope settle before it disturbs anything. The disturbances are a fast kinematic anchor,
 * a collider switched off and an attachment with a NaN position. The last test builds its ropes
 * from scene text instead and reads the fields back.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <glm/geometric.hpp>

#include "runtime/assets/SceneLoader.h"
#include "runtime/physics/BoxCollider.h"
#include "runtime/physics/CapsuleCollider.h"
#include "runtime/physics/PhysicsSystem.h"
#include "runtime/physics/Rigidbody.h"
#include "runtime/physics/SphereCollider.h"
#include "runtime/rope/Rope.h"
#include "runtime/rope/RopeLibrary.h"
#include "runtime/rope/RopeSolver.h"
#include "runtime/time/Time.h"
#include "runtime/scene/GameObject.h"
#include "tests/support/TestEngine.h"

using runtime::GameObject;
using runtime::Rope;
using runtime::RopeContact;
using runtime::RopeSolver;

namespace {

// The engine is declared before the objects, so it is built first and destroyed after the fixture
// has let go of them. The raw pointers handed out by the helpers stay usable because the roots
// list keeps the owning objects alive.
class RopeTest : public ::testing::Test {
protected:
    RopeTest() {
        runtime::RegisterRopeLibrary();
        engine.Get().AddSubsystem(std::make_shared<runtime::PhysicsSystem>());
        solverObject = GameObject::Create("Solver");
        solver = solverObject->AddComponent<RopeSolver>().get();
        roots.push_back(solverObject);
    }

    // Objects are only collected here; they enter the simulation when the test passes the list to
    // Load, so components can still be added and set up in between.
    std::shared_ptr<GameObject> Object(const std::string& name, const glm::vec3& position, int layer = 0) {
        auto object = GameObject::Create(name);
        object->GetTransform().SetPosition(position);
        object->SetLayer(layer);
        roots.push_back(object);
        return object;
    }
    // The movable anchor of the game: a kinematic body with a small collider of its own.
    runtime::Rigidbody* Anchor(GameObject& object) {
        object.AddComponent<runtime::SphereCollider>()->SetRadius(0.3f);
        auto body = object.AddComponent<runtime::Rigidbody>();
        body->SetKinematic(true);
        body->SetUseGravity(false);
        return body.get();
    }
    // The rope becomes a child of the solver's object and is therefore not added to the roots. A
    // null end leaves the last particle hanging free.
    Rope* MakeRope(GameObject& start, GameObject* end, int particles, float length) {
        auto object = GameObject::Create("Rope");
        object->SetParent(solverObject.get());
        auto rope = object->AddComponent<Rope>();
        rope->SetStart(&start);
        rope->SetEnd(end);
        rope->Configure(particles, 0.05f, 0.1f, length);
        return rope.get();
    }
    // Sends a kinematic body along x at a speed, one MovePosition per physics step, as the game does.
    void MoveAnchor(runtime::Rigidbody& body, float distance, float speed, const std::function<void()>& perFrame = {}) {
        // The goal is relative to where the body is now. The last step is clamped to it so the
        // body doesn't overshoot, and the limit of 600 frames ends the loop even if the body never
        // gets there. The callback runs after each frame and so sees the state that frame
        // produced.
        float goal = body.GetPosition().x + distance;
        for (int frame = 0; frame < 600 && body.GetPosition().x < goal - 1e-4f; ++frame) {
            glm::vec3 at = body.GetPosition();
            at.x = std::min(goal, at.x + speed * runtime::Time::FixedDeltaTime());
            body.MovePosition(at);
            engine.Get().RunFrame();
            if (perFrame) perFrame();
        }
    }
    static float LongestSegment(const Rope& rope) {
        const auto& p = rope.GetParticlePositions();
        float longest = 0.f;
        // Writing the condition as i + 1 < size keeps it correct for an empty rope, where size - 1
        // would wrap around. With fewer than two particles the result is 0.
        for (size_t i = 0; i + 1 < p.size(); ++i) longest = std::max(longest, glm::length(p[i + 1] - p[i]));
        return longest;
    }

    testing_support::TestEngine engine;
    std::shared_ptr<GameObject> solverObject;
    RopeSolver* solver = nullptr;
    std::vector<std::shared_ptr<GameObject>> roots;
};

// The anchor is dragged from x = 0 to x = 10, past an enemy at x = 3, so the rope has to sweep
// through the enemy's capsule.
TEST_F(RopeTest, SwungRopeReportsCapsuleContact) {
    auto anchorObject = Object("Anchor", {0, 3, 0});
    auto* anchor = Anchor(*anchorObject);
    MakeRope(*anchorObject, nullptr, 20, 2.5f);
    auto enemy = Object("Enemy", {3, 2, 0}, 10);
    auto capsule = enemy->AddComponent<runtime::CapsuleCollider>();
    capsule->SetRadius(0.3f);
    capsule->SetHeight(3.f);
    std::vector<GameObject*> killed;
    int events = 0;
    solver->SubscribeCollision([&](RopeSolver& s, const std::vector<RopeContact>& contacts) {
        ++events;
        for (const RopeContact& contact : contacts) {
            // The solver may also report pairs that are merely close; only those nearer than 0.05
            // count as a touch.
            if (contact.distance >= 0.05f) continue;
            // A contact names its collider by an index, which the solver's registry turns back
            // into the game object.
            GameObject* touched = s.GetColliderRegistry()->GetGameObject(contact.bodyB);
            ASSERT_NE(touched, nullptr);
            if (touched->GetLayer() != 10) continue;
            // Later contacts of the same step still name the enemy whose collider just went off.
            if (std::find(killed.begin(), killed.end(), touched) == killed.end()) killed.push_back(touched);
            // As the game does: a killed enemy's collider goes off.
            touched->GetComponent<runtime::CapsuleCollider>()->SetEnabled(false);
        }
    });
    engine.Load(roots);
    engine.Frames(60);
    // Nothing may be touched while the rope settles, otherwise the later kill would not prove that
    // the swing caused it.
    ASSERT_TRUE(killed.empty());
    // Both counters are read after settling and compared as differences, so the frames before the
    // move don't matter.
    long stepsBefore = engine.Get().GetSubsystem<runtime::PhysicsSystem>()->StepCount();
    int eventsBefore = events;

    MoveAnchor(*anchor, 10.f, 60.f);
    engine.Frames(30);
    ASSERT_EQ(killed.size(), 1u);
    EXPECT_EQ(killed[0], enemy.get());
    long steps = engine.Get().GetSubsystem<runtime::PhysicsSystem>()->StepCount() - stepsBefore;
    EXPECT_EQ(events - eventsBefore, steps) << "one collision event per physics step";
}

// Dragged at sixty units per second.
TEST_F(RopeTest, FastDragDoesNotTunnelCapsule) {
    auto anchorObject = Object("Anchor", {0, 2, 0});
    auto* anchor = Anchor(*anchorObject);
    // The rope's far end is free, so nothing but the capsule can hold it back.
    Rope* rope = MakeRope(*anchorObject, nullptr, 20, 2.5f);
    auto enemy = Object("Enemy", {3, 2, 0}, 10);
    auto capsule = enemy->AddComponent<runtime::CapsuleCollider>();
    capsule->SetRadius(0.3f);
    capsule->SetHeight(6.f);
    engine.Load(roots);
    engine.Frames(60);
    // The anchor flies through the capsule (kinematic bodies pass each other); the rope may not.
    float deepest = -1.f;
    MoveAnchor(*anchor, 10.f, 60.f, [&] {
        // The capsule stands upright at x = 3, z = 0, so depth is its radius minus the horizontal
        // distance to that axis. A particle at x = 2.6, z = 0 gives 0.3 - 0.4 = -0.1, which is
        // outside. Particle 0 is skipped because it is attached to the anchor, which passes
        // straight through.
        const auto& p = rope->GetParticlePositions();
        for (size_t i = 1; i < p.size(); ++i) {
            glm::vec2 offset(p[i].x - 3.f, p[i].z);
            deepest = std::max(deepest, 0.3f - glm::length(offset));
        }
    });
    EXPECT_LT(deepest, 0.f) << "no particle centre inside the capsule";
    EXPECT_LT(rope->GetParticlePositions().back().x, 3.f) << "the rope is caught on the near side";
}

// Ten units at sixty units per second; the energy stays bounded.
TEST_F(RopeTest, FastAnchorMoveStaysContinuous) {
    auto anchorObject = Object("Anchor", {0, 3, 0});
    auto* anchor = Anchor(*anchorObject);
    auto post = Object("Post", {-3, 3, 0});
    // The rope is 14 long. The ends start 3 apart and finish 13 apart, at x = -3 and x = 10, so
    // the move never needs more rope than there is.
    Rope* rope = MakeRope(*anchorObject, post.get(), 40, 14.f);
    auto ground = Object("Ground", {0, -0.5f, 0});
    ground->AddComponent<runtime::BoxCollider>()->SetSize({100, 1, 100});
    engine.Load(roots);
    engine.Frames(120);
    const float rest = rope->GetSegmentLength();
    const float totalMass = rope->GetParticleMass() * rope->GetParticleCount();
    // Kinetic energy is half the mass times the speed squared, so the bound is 1800 times the
    // rope's mass. Exceeding it would mean the solver had added energy of its own.
    const float bound = 0.5f * totalMass * 60.f * 60.f;  // every particle at the anchor's speed
    float worstSegment = 0.f, peakEnergy = 0.f;
    // Runs after every frame, so a short spike in stretch or energy is caught even if the rope has
    // recovered by the end. The isfinite test on the sum fails if one of the three coordinates is
    // NaN or infinite.
    auto check = [&] {
        worstSegment = std::max(worstSegment, LongestSegment(*rope));
        peakEnergy = std::max(peakEnergy, rope->KineticEnergy());
        for (const glm::vec3& p : rope->GetParticlePositions()) ASSERT_TRUE(std::isfinite(p.x + p.y + p.z));
    };
    MoveAnchor(*anchor, 10.f, 60.f, check);
    EXPECT_NEAR(anchor->GetPosition().x, 10.f, 1e-4f);
    EXPECT_LT(worstSegment, 2.f * rest) << "no gaps open while the anchor flies";
    EXPECT_LT(peakEnergy, bound);
    // The anchor now stands still. These frames let the swing die down before the stricter limits
    // for a resting rope are applied.
    for (int frame = 0; frame < 240; ++frame) {
        engine.Get().RunFrame();
        check();
    }
    EXPECT_LT(rope->KineticEnergy(), 0.01f * bound) << "the rope comes to rest";
    EXPECT_LT(LongestSegment(*rope), 1.1f * rest);
    // Both ends must still sit on their attachments, the front on the anchor and the back on the
    // post.
    EXPECT_LT(glm::length(rope->GetParticlePositions().front() - anchorObject->GetTransform().GetPosition()), 1e-3f);
    EXPECT_LT(glm::length(rope->GetParticlePositions().back() - post->GetTransform().GetPosition()), 1e-3f);
    // The ground box is 1 high and centred at y = -0.5, so its top is at y = 0. A resting
    // particle's centre belongs one radius above that, and 0.02 of sinking is tolerated.
    for (const glm::vec3& p : rope->GetParticlePositions()) EXPECT_GT(p.y, rope->GetParticleRadius() - 0.02f);
}

TEST_F(RopeTest, RestsOnColliderUntilDisabled) {
    auto anchorObject = Object("Anchor", {0, 3, 0});
    Anchor(*anchorObject);
    // A rope of length 2 from y = 3 would reach down to y = 1, but the shelf's top is at about 1 +
    // 0.5 = 1.5, so the rope has to fold up on it.
    Rope* rope = MakeRope(*anchorObject, nullptr, 16, 2.f);
    auto shelf = Object("Shelf", {0, 1, 0});
    // Tilted a little: a rope folded in a perfectly vertical line could never unfold.
    shelf->GetTransform().SetEulerAngles({0, 0, 5});
    auto box = shelf->AddComponent<runtime::BoxCollider>();
    box->SetSize({2, 1, 2});
    engine.Load(roots);
    engine.Frames(120);
    // Read after Load and kept, so that contacts can be matched against the same number once the
    // box is disabled.
    const int shelfIndex = box->RegistryIndex();
    auto touchesShelf = [&] {
        for (const RopeContact& c : solver->GetContacts())
            if (c.bodyB == shelfIndex && c.distance < 0.05f) return true;
        return false;
    };
    EXPECT_TRUE(touchesShelf());
    EXPECT_GT(rope->GetParticlePositions().back().y, 1.5f) << "held up by the shelf's top";
    // The rope starts inside the anchor's own sphere, so without an exclusion that sphere would
    // push on the first particles all the time.
    for (const RopeContact& c : solver->GetContacts()) {
        EXPECT_NE(solver->GetColliderRegistry()->GetGameObject(c.bodyB), anchorObject.get())
            << "the anchor's own collider is not a contact";
    }

    box->SetEnabled(false);
    engine.Frames(120);
    EXPECT_FALSE(touchesShelf());
    // With the shelf gone the free end drops to 3 - 2 = 1, and 0.05 is allowed for stretch.
    EXPECT_LT(rope->GetParticlePositions().back().y, 1.05f) << "hangs to its full length";
}

TEST_F(RopeTest, NonFiniteAttachmentHangsFree) {
    auto anchorObject = Object("Anchor", {0, 3, 0});
    auto post = Object("Post", {3, 3, 0});
    Rope* rope = MakeRope(*anchorObject, post.get(), 10, 4.f);
    engine.Load(roots);
    engine.Frames(10);
    // A NaN position must not spread through the constraints into the other particles. The end is
    // treated as unattached for as long as its target is not finite.
    post->GetTransform().SetPosition({NAN, 3, 0});
    engine.Frames(30);
    for (const glm::vec3& p : rope->GetParticlePositions()) ASSERT_TRUE(std::isfinite(p.x + p.y + p.z));
    EXPECT_LT(rope->GetParticlePositions().back().y, 2.f) << "the free end falls";
    post->GetTransform().SetPosition({3, 3, 0});
    engine.Frames(30);
    // Once the post has a finite position again the last particle is attached to it anew. The
    // comparison is exact because an attached particle takes the target's position itself.
    EXPECT_EQ(rope->GetParticlePositions().back(), glm::vec3(3, 3, 0));
}

TEST_F(RopeTest, RopeAndSolverFieldsComeFromASceneFile) {
    // This local list hides the fixture's own, so the fixture's solver is never loaded. It keeps
    // the order of the text: anchor, post, solver.
    auto roots = runtime::SceneLoader::LoadSceneText(R"({"objects": [
      {"id": "anchor", "name": "Anchor", "position": [0, 4, 0]},
      {"id": "post", "name": "Post", "position": [4, 4, 0]},
      {"id": "solver", "name": "Solver", "components": [{"type": "RopeSolver", "substeps": 6, "iterations": 2}],
       "children": [{"name": "Rope", "components": [{"type": "Rope", "start": "anchor", "end": "post",
          "particleCount": 12, "radius": 0.08, "length": 5, "collisionMask": 1024}]},
         {"name": "Huge", "components": [{"type": "Rope", "particleCount": 100000000}]}]}]})", "ropes");
    engine.Load(roots);
    auto* loadedSolver = roots[2]->GetComponent<RopeSolver>();
    auto* rope = roots[2]->FindChild("Rope")->GetComponent<Rope>();
    ASSERT_NE(rope, nullptr);
    EXPECT_EQ(loadedSolver->GetSubsteps(), 6);
    EXPECT_EQ(rope->GetSolver(), loadedSolver);
    EXPECT_EQ(rope->GetParticleCount(), 12);
    EXPECT_FLOAT_EQ(rope->GetParticleRadius(), 0.08f);
    EXPECT_FLOAT_EQ(rope->GetRestLength(), 5.f);
    // 1024 is 1 << 10, a mask with only the bit of layer 10 set.
    EXPECT_EQ(rope->GetCollisionMask(), 1024);
    // The ends are already in place after Load, before a single frame has run.
    EXPECT_EQ(rope->GetParticlePositions().back(), glm::vec3(4, 4, 0));
    // An absurd particle count is cut down to the maximum rather than allocated.
    EXPECT_EQ(roots[2]->FindChild("Huge")->GetComponent<Rope>()->GetParticleCount(), Rope::kMaxParticles);
    engine.Frames(10);
    EXPECT_EQ(loadedSolver->GetRopes().front(), rope);
    EXPECT_LT(rope->GetParticlePositions()[6].y, 4.f) << "it sags";
}

}  // namespace
