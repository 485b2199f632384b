/*
 * Builds a fixed Bullet level whose rope count the caller chooses and advances it 0.02 seconds per
 * Step. The constructor creates every rigid body through AddBody, which stores the owning
 * pointers, while enemies, anchors and runner are plain pointers to those same bodies. Step writes
 * new positions into motion states and then lets the world read them. Depth and Stretch inspect
 * the rope nodes as the last step left them.
 */
#pragma once

// The reference level with Bullet's own soft-body ropes, the candidate the rope solver is
// measured against: the same capsules, boxes, ground, runner and 40-particle ropes, raw Bullet.
#include <BulletSoftBody/btSoftBodyHelpers.h>
#include <BulletSoftBody/btSoftBodyRigidBodyCollisionConfiguration.h>
#include <BulletSoftBody/btSoftRigidDynamicsWorld.h>
#include <btBulletDynamicsCommon.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

namespace physics_bench {

struct SoftLevel {
    explicit SoftLevel(int ropes) {
        world.setGravity(btVector3(0, -9.81f, 0));
        btSoftBodyWorldInfo& info = world.getWorldInfo();
        // Soft bodies take gravity from this shared info, not from setGravity, so both are given
        // the same value.
        info.m_gravity = btVector3(0, -9.81f, 0);
        info.m_sparsesdf.Initialize();
        // With a half height of 0.5 and its centre at -0.5, the ground's top face lies at y = 0.
        AddBody(std::make_unique<btBoxShape>(btVector3(40, 0.5f, 40)), btVector3(0, -0.5f, 0), 0.f, false);
        // Columns advance 0.6 in x while z cycles through five lanes: i = 7 stands at x = -7.8, z
        // = 0.
        for (int i = 0; i < 40; ++i)
            enemies.push_back(AddBody(std::make_unique<btCapsuleShape>(0.35f, 1.1f),
                                      btVector3(-12.f + 0.6f * i, 1, (i % 5) * 2.f - 4.f), 0.f, true));
        runner = AddBody(std::make_unique<btCapsuleShape>(0.4f, 1.2f), btVector3(0, 1, -12), 0.f, true);
        runner->setCollisionFlags(runner->getCollisionFlags() | btCollisionObject::CF_NO_CONTACT_RESPONSE);
        // Two rows of ten unit boxes. The upper row's centres are at y = 1.55, which leaves a 0.05
        // gap to settle.
        for (int i = 0; i < 20; ++i)
            AddBody(std::make_unique<btBoxShape>(btVector3(0.5f, 0.5f, 0.5f)),
                    btVector3(-8.f + (i % 10) * 1.6f, 0.5f + (i / 10) * 1.05f, 8.f), 1.f, false);
        // Six ropes share a height before the next layer starts 0.6 higher: r = 7 gives z = -3, y
        // = 1.8.
        for (int r = 0; r < ropes; ++r) {
            float z = -5.f + (r % 6) * 2.f;
            float y = 1.2f + (r / 6) * 0.6f;
            btRigidBody* anchor = AddBody(std::make_unique<btSphereShape>(0.3f), btVector3(-6, y, z), 0.f, true);
            btRigidBody* post = AddBody(std::make_unique<btSphereShape>(0.1f), btVector3(6, y, z), 0.f, false);
            // 38 inner nodes plus the two ends: 40 particles, 13 units of rope over 12 units of gap.
            btSoftBody* rope = btSoftBodyHelpers::CreateRope(info, btVector3(-6, y, z), btVector3(6, y, z), 38, 0);
            for (int l = 0; l < rope->m_links.size(); ++l) rope->m_links[l].m_rl *= 13.f / 12.f;
            rope->m_cfg.piterations = 4;
            rope->m_cfg.kDP = 0.01f;
            rope->getCollisionShape()->setMargin(0.08f);
            rope->setTotalMass(2.f);
            // An anchor keeps the node's offset in the body's frame as it is now, so the bodies
            // must already stand at the rope's ends.
            rope->appendAnchor(0, anchor);
            rope->appendAnchor(rope->m_nodes.size() - 1, post);
            world.addSoftBody(rope);
            softs.emplace_back(rope);
            anchors.push_back(anchor);
        }
    }
    // The world holds raw pointers and is destroyed after the vectors declared below it, so
    // everything is taken out of it first.
    ~SoftLevel() {
        for (auto& rope : softs) world.removeSoftBody(rope.get());
        for (auto& body : bodies) world.removeRigidBody(body.get());
    }

    btRigidBody* AddBody(std::unique_ptr<btCollisionShape> shape, const btVector3& at, float mass, bool kinematic) {
        btVector3 inertia(0, 0, 0);
        // Zero mass makes a body static in Bullet, and its inertia stays zero.
        if (mass > 0.f) shape->calculateLocalInertia(mass, inertia);
        auto motion = std::make_unique<btDefaultMotionState>(btTransform(btQuaternion::getIdentity(), at));
        btRigidBody::btRigidBodyConstructionInfo info(mass, motion.get(), shape.get(), inertia);
        auto body = std::make_unique<btRigidBody>(info);
        if (kinematic) {
            body->setCollisionFlags(body->getCollisionFlags() | btCollisionObject::CF_KINEMATIC_OBJECT);
            // Bullet skips the motion state of a sleeping kinematic body, so without this the body
            // could stop following Move.
            body->setActivationState(DISABLE_DEACTIVATION);
        }
        world.addRigidBody(body.get());
        btRigidBody* raw = body.get();
        // Moving the owners into the vectors leaves the objects where they are, so the pointers
        // held by the world and by callers stay valid.
        shapes.push_back(std::move(shape));
        motions.push_back(std::move(motion));
        bodies.push_back(std::move(body));
        return raw;
    }
    // Changes only the motion state; a kinematic body takes the new place during the next
    // stepSimulation.
    static void Move(btRigidBody& body, const btVector3& to) {
        body.getMotionState()->setWorldTransform(btTransform(btQuaternion::getIdentity(), to));
    }
    // For a kinematic body this is the last position given to Move, even before a step has run.
    btVector3 At(btRigidBody& body) {
        btTransform t;
        body.getMotionState()->getWorldTransform(t);
        return t.getOrigin();
    }
    void Step(bool sway = true) {
        ++tick;
        float t = tick * 0.02f;
        // Each enemy moves 0.04 per step, 2 units per second, in a direction turning one radian
        // per second, so it follows a circle of radius 2.
        for (size_t i = 0; i < enemies.size(); ++i)
            Move(*enemies[i], At(*enemies[i]) + btVector3(std::cos(t + i), 0, std::sin(t + i)) * 0.04f);
        // The runner covers z from -12 to 12 at 3 units per second and jumps back to the start
        // every 8 seconds.
        Move(*runner, btVector3(0, 1, -12.f + std::fmod(t * 3.f, 24.f)));
        // Pass false when the caller places the anchors itself before the step.
        if (sway)
            for (size_t i = 0; i < anchors.size(); ++i)
                Move(*anchors[i], At(*anchors[i]) + btVector3(0, 0, std::sin(t * 2.f + i) * 0.05f));
        // Zero substeps makes Bullet take one step of exactly the given length, with no leftover
        // time or interpolation.
        world.stepSimulation(0.02f, 0, 0.02f);
        for (auto& rope : softs) contacts += rope->m_rcontacts.size();
    }
    // How deep any free node got inside an enemy capsule (radius 0.35, segment ±0.55).
    float Depth() {
        float deepest = 0.f;
        for (auto& rope : softs)
            for (int n = 1; n + 1 < rope->m_nodes.size(); ++n) {
                // The loop leaves out both end nodes because the anchors hold them.
                const btVector3& p = rope->m_nodes[n].m_x;
                for (btRigidBody* enemy : enemies) {
                    btVector3 c = At(*enemy);
                    // Nearest point on the upright axis. For an enemy centred at y = 1, a node at
                    // y = 1.2 and 0.25 to the side is 0.10 deep.
                    btVector3 onAxis(c.x(), std::clamp(p.y(), c.y() - 0.55f, c.y() + 0.55f), c.z());
                    deepest = std::max(deepest, 0.35f - (p - onAxis).length());
                }
            }
        return deepest;
    }
    // Longest link over its rest length, across every rope; infinite when a rope blew up.
    float Stretch() const {
        float worst = 0.f;
        for (auto& rope : softs)
            for (int l = 0; l < rope->m_links.size(); ++l) {
                const btSoftBody::Link& link = rope->m_links[l];
                float length = (link.m_n[0]->m_x - link.m_n[1]->m_x).length();
                // This must come before std::max, which would keep the old value when compared
                // with a NaN and so hide the failure.
                if (!std::isfinite(length)) return INFINITY;
                worst = std::max(worst, length / link.m_rl);
            }
        return worst;
    }

    // Declaration order matters: the world takes the addresses of the four objects above it, so
    // they must be built first and destroyed last.
    btSoftBodyRigidBodyCollisionConfiguration configuration;
    btCollisionDispatcher dispatcher{&configuration};
    btDbvtBroadphase broadphase;
    btSequentialImpulseConstraintSolver solver;
    btSoftRigidDynamicsWorld world{&dispatcher, &broadphase, &solver, &configuration};
    std::vector<std::unique_ptr<btCollisionShape>> shapes;
    std::vector<std::unique_ptr<btDefaultMotionState>> motions;
    std::vector<std::unique_ptr<btRigidBody>> bodies;
    std::vector<std::unique_ptr<btSoftBody>> softs;
    std::vector<btRigidBody*> enemies;
    std::vector<btRigidBody*> anchors;
    btRigidBody* runner = nullptr;
    long tick = 0;
    long contacts = 0;
};

}  // namespace physics_bench
