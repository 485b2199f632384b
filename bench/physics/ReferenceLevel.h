/*
 * Builds a populated physics scene and advances it by one fixed step per call. The constructor
 * creates the objects, loads them as a scene and runs 50 steps, so measuring begins with a scene
 * already in motion. Step derives the new positions of the kinematic bodies from a tick counter
 * and then runs the physics, while a collision callback on the solver adds to the contact
 * counters. The members are public so that a benchmark can also drive the solver or the physics
 * system by itself.
 */
#pragma once

// The reference scene of a level for the physics benchmarks (6 ropes of 40 particles, 40 moving
// kinematic capsules, 20 dynamic boxes, a ground, one runner capsule with a trigger), on our
// physics system and rope solver.
#include <cmath>
#include <glm/geometric.hpp>
#include <memory>
#include <vector>

#include "runtime/app/Engine.h"
#include "runtime/log/Log.h"
#include "runtime/physics/BoxCollider.h"
#include "runtime/physics/CapsuleCollider.h"
#include "runtime/physics/PhysicsSystem.h"
#include "runtime/physics/Rigidbody.h"
#include "runtime/physics/SphereCollider.h"
#include "runtime/rope/Rope.h"
#include "runtime/rope/RopeSolver.h"
#include "runtime/scene/GameObject.h"

namespace physics_bench {

using runtime::GameObject;

// Must stay where it was constructed, because the collision callback keeps a pointer to it; do not
// copy or move it.
struct Level {
    explicit Level(int ropes, int particles = 40) {
        runtime::Log::SetEchoToStderr(false);
        engine = std::make_unique<runtime::Engine>();
        physics = std::make_shared<runtime::PhysicsSystem>();
        engine->AddSubsystem(physics);
        std::vector<std::shared_ptr<GameObject>> roots;
        // Every object made here also becomes a scene root, so objects meant to have a parent must
        // be created without it.
        auto make = [&](const char* name, glm::vec3 at, int layer = 0) {
            auto object = GameObject::Create(name);
            object->GetTransform().SetPosition(at);
            object->SetLayer(layer);
            roots.push_back(object);
            return object;
        };
        // Returns a plain pointer; the body belongs to its object. Gravity is off because these
        // bodies move only through MovePosition.
        auto kinematic = [](GameObject& object) {
            auto body = object.AddComponent<runtime::Rigidbody>();
            body->SetKinematic(true);
            body->SetUseGravity(false);
            return body.get();
        };

        make("Ground", {0, -0.5f, 0})->AddComponent<runtime::BoxCollider>()->SetSize({80, 1, 80});

        auto runner = make("Runner", {0, 1, -12}, 9);
        auto trigger = runner->AddComponent<runtime::CapsuleCollider>();
        trigger->SetTrigger(true);
        trigger->SetRadius(0.4f);
        runnerBody = kinematic(*runner);

        // Spreads the enemies along x from -12 to 11.4 and over five lanes in z, from -4 to 4.
        // Layer 10 is what the collision callback looks for.
        for (int i = 0; i < 40; ++i) {
            auto enemy = make("Enemy", {-12.f + 0.6f * i, 1, (i % 5) * 2.f - 4.f}, 10);
            auto capsule = enemy->AddComponent<runtime::CapsuleCollider>();
            capsule->SetRadius(0.35f);
            capsule->SetHeight(1.8f);
            enemies.push_back(kinematic(*enemy));
        }
        // Two layers of ten: box 13 goes to x -3.2, y 1.55.
        for (int i = 0; i < 20; ++i) {
            auto crate = make("Box", {-8.f + (i % 10) * 1.6f, 0.5f + (i / 10) * 1.05f, 8.f});
            crate->AddComponent<runtime::BoxCollider>();
            crate->AddComponent<runtime::Rigidbody>();
        }

        auto solverObject = make("Solver", {0, 0, 0});
        solver = solverObject->AddComponent<runtime::RopeSolver>().get();
        // What the game does with every report: resolve each close contact to its scene object.
        solver->SubscribeCollision([this](runtime::RopeSolver& s, const std::vector<runtime::RopeContact>& contacts) {
            for (const auto& contact : contacts) {
                // Farther contacts skip the object lookup but still count in the total below.
                if (contact.distance >= 0.05f) continue;
                // The lookup can give null, and such a contact is not counted as touching.
                if (GameObject* touched = s.GetColliderRegistry()->GetGameObject(contact.bodyB))
                    touching += touched->GetLayer() == 10 ? 1 : 0;
            }
            reported += static_cast<long>(contacts.size());
        });
        // Six ropes to a level, and further ones start again 0.6 higher: rope 7 lies at z -3, y
        // 1.8.
        for (int r = 0; r < ropes; ++r) {
            float z = -5.f + (r % 6) * 2.f;
            float y = 1.2f + (r / 6) * 0.6f;
            auto anchor = make("RopeObstacle", {-6, y, z});
            anchor->AddComponent<runtime::SphereCollider>()->SetRadius(0.3f);
            anchors.push_back(kinematic(*anchor));
            auto post = make("Post", {6, y, z});
            auto ropeObject = GameObject::Create("Rope");
            // The rope hangs under the solver's object and so enters the scene with it, not as a
            // root.
            ropeObject->SetParent(solverObject.get());
            auto rope = ropeObject->AddComponent<runtime::Rope>();
            rope->SetStart(anchor.get());
            rope->SetEnd(post.get());
            rope->Configure(particles, 0.08f, 0.05f, 13.f);
        }
        engine->Scenes().LoadObjects("Bench", roots);
        // One second of simulated time at 0.02 per step, run before any measurement.
        for (int i = 0; i < 50; ++i) Step();
    }

    // Moves every kinematic body as the game would, then runs one fixed step.
    void Step() {
        ++tick;
        // Time comes from the tick count and not from a clock, so every run makes the same moves.
        float t = tick * 0.02f;
        for (size_t i = 0; i < enemies.size(); ++i) {
            glm::vec3 at = enemies[i]->GetPosition();
            // Each enemy moves 0.04 per step, which is 2 units per second, in a slowly turning
            // direction; adding the index gives each one a different heading.
            enemies[i]->MovePosition(at + glm::vec3(std::cos(t + i), 0, std::sin(t + i)) * 0.04f);
        }
        // Runs at 3 units per second and jumps back to z -12 after 24 units, every 8 seconds. At t
        // = 10 the distance 30 wraps to 6, which gives z -6.
        runnerBody->MovePosition(glm::vec3(0, 1, -12.f + std::fmod(t * 3.f, 24.f)));
        for (size_t i = 0; i < anchors.size(); ++i) {
            glm::vec3 at = anchors[i]->GetPosition();
            // Sways along z only; x and y stay as they are, so the distance to the post changes
            // little.
            anchors[i]->MovePosition(glm::vec3(at.x, at.y, at.z + std::sin(t * 2.f + i) * 0.05f));
        }
        // Comes after all the moves, so that this step carries them out.
        physics->FixedStep(0.02f);
    }

    // Declared first and therefore destroyed last of the members; the raw pointers below own
    // nothing and depend on the scene it holds.
    std::unique_ptr<runtime::Engine> engine;
    std::shared_ptr<runtime::PhysicsSystem> physics;
    runtime::RopeSolver* solver = nullptr;
    runtime::Rigidbody* runnerBody = nullptr;
    std::vector<runtime::Rigidbody*> enemies;
    std::vector<runtime::Rigidbody*> anchors;
    long tick = 0;
    // Counts contacts closer than 0.05 whose object is on layer 10, whereas reported counts every
    // contact the solver passes on.
    long touching = 0;
    long reported = 0;
};

}  // namespace physics_bench
