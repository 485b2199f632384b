/*
 * Runs a sagging rope for thirty frames and compares the rendered tube with the simulated
 * particles. Particles are in world space and mesh vertices in the rope object's space, so
 * vertices are transformed before they are compared.
 */
#include <gtest/gtest.h>

#include <glm/geometric.hpp>

#include "runtime/physics/PhysicsSystem.h"
#include "runtime/render/Mesh.h"
#include "runtime/render/RopeRenderer.h"
#include "runtime/rope/Rope.h"
#include "runtime/rope/RopeSolver.h"
#include "tests/support/TestEngine.h"

using namespace runtime;

namespace {

TEST(RopeRendererTest, TubeFollowsTheParticles) {
    testing_support::TestEngine engine;
    engine.Get().AddSubsystem(std::make_shared<PhysicsSystem>());
    auto solverObject = GameObject::Create("Solver");
    solverObject->AddComponent<RopeSolver>();
    auto start = GameObject::Create("Start");
    start->GetTransform().SetPosition({0.f, 3.f, 0.f});
    auto end = GameObject::Create("End");
    end->GetTransform().SetPosition({2.f, 3.f, 0.f});
    auto ropeObject = GameObject::Create("Rope");
    ropeObject->GetTransform().SetPosition({5.f, 0.f, 0.f});  // the tube is built in the object's space
    // Only the solver, start and end are handed to Load; the rope gets there as the solver's
    // child.
    ropeObject->SetParent(solverObject.get());
    auto rope = ropeObject->AddComponent<Rope>();
    rope->SetStart(start.get());
    rope->SetEnd(end.get());
    rope->Configure(10, 0.05f, 0.1f, 3.f);  // slack: it sags
    auto renderer = ropeObject->AddComponent<RopeRenderer>();
    renderer->SetRadius(0.04f);
    engine.Load({solverObject, start, end});
    engine.Frames(30);

    const Mesh& mesh = *renderer->GetMesh();
    // Nine vertices make one ring, and there is one ring per particle.
    ASSERT_EQ(mesh.positions.size(), size_t(rope->GetParticleCount()) * 9);
    const auto& particles = rope->GetParticlePositions();
    for (size_t i = 0; i < particles.size(); ++i) {
        // The first vertex of ring i has to lie one tube radius, 0.04, from particle i.
        glm::vec3 world = ropeObject->GetTransform().TransformPoint(mesh.positions[i * 9]);
        EXPECT_NEAR(glm::length(world - particles[i]), 0.04f, 1e-3f) << i;
    }
    EXPECT_LT(particles[5].y, 3.f - 0.1f);  // the middle hangs below the anchors
}

}  // namespace
