#pragma once

#include <cstdint>
#include <functional>
#include <glm/vec3.hpp>
#include <map>
#include <unordered_map>
#include <vector>

#include "runtime/physics/ColliderGeometry.h"

#include "runtime/components/Component.h"
#include "runtime/rope/RopeContact.h"

namespace runtime {

class Collider;
class ColliderRegistry;
class Rope;

// Simulates its ropes once per physics step, after the rigid bodies: position-based dynamics with
// substeps, distance constraints and speculative contacts against the physics world's colliders
// (found through Bullet's broadphase). Raises its collision event once per step with every contact.
class RopeSolver : public Component {
public:
    // Receives the solver and the contacts of one step.
    using CollisionHandler = std::function<void(RopeSolver&, const std::vector<RopeContact>&)>;

    RopeSolver();
    ~RopeSolver() override;

    // Adds a handler of the collision event; returns the token that removes it.
    int SubscribeCollision(CollisionHandler handler);
    // Removes a handler by its token.
    void UnsubscribeCollision(int token);
    // Contacts of the last step.
    const std::vector<RopeContact>& GetContacts() const { return m_Contacts; }
    // The registry that contact.bodyB indexes (the physics world's), or null without physics.
    ColliderRegistry* GetColliderRegistry() const;
    // The ropes simulated in the last step, in solver particle order.
    const std::vector<Rope*>& GetRopes() const { return m_Ropes; }
    // Advances every rope of this solver by one step (called from the physics step).
    void Step(float deltaTime);

    // Substeps per physics step (1-64).
    int GetSubsteps() const { return _substeps; }
    void SetSubsteps(int substeps);
    // Constraint passes per substep (1-64).
    int GetIterations() const { return _iterations; }
    void SetIterations(int iterations);
    // Gravity on the particles.
    const glm::vec3& GetGravity() const { return _gravity; }
    void SetGravity(const glm::vec3& gravity) { _gravity = gravity; }
    // Fraction of velocity lost per second.
    float GetDamping() const { return _damping; }
    // Sets the damping.
    void SetDamping(float damping);
    // Gap within which contacts are made and reported before particles touch.
    float GetCollisionMargin() const { return _collisionMargin; }
    // Sets the margin.
    void SetCollisionMargin(float margin);

    // Fields: substeps, iterations, gravity, damping, friction, collisionMargin, maxSpeed.
    void VisitFields(FieldVisitor& visitor) override;
    // Starts stepping with the physics world.
    void OnEnable() override;
    // Stops stepping.
    void OnDisable() override;

private:
    struct Plane;
    struct Work;
    // One rope's links as the side-by-side sweeps read them.
    struct Lane {
        glm::vec3* x;
        const float* weight;
        float rest;
        int links;
    };
    // A collider's snapshot, taken again only when its placement, shape or trigger flag changed.
    struct Snapshot {
        uint64_t id = 0;
        uint32_t placement = 0;
        uint32_t shapeVersion = 0;
        bool trigger = false;
        uint64_t usedInStep = 0;
        ColliderGeometry geometry;
    };
    void Prepare(Work& work, float deltaTime);
    void Integrate(Work& work, int substep, float h);
    void Collide(Work& work);
    void Finish(Work& work, float h);
    const ColliderGeometry& SnapshotOf(const Collider& collider);
    void Raise();

    int _substeps = 4;
    int _iterations = 3;
    glm::vec3 _gravity{0.f, -9.81f, 0.f};
    float _damping = 0.2f;
    float _friction = 0.3f;
    float _collisionMargin = 0.1f;
    float _maxSpeed = 200.f;

    std::map<int, CollisionHandler> m_Handlers;
    int m_NextToken = 1;
    int m_StepToken = 0;
    std::vector<Rope*> m_Ropes;
    std::vector<RopeContact> m_Contacts;
    std::unordered_map<const Collider*, Snapshot> m_Shapes;
    uint64_t m_StepCount = 0;
    // Working state of each rope's step, kept to spare the allocations.
    std::vector<Work> m_Work;
    std::vector<Lane> m_Lanes;
    std::vector<Collider*> m_Candidates;
    std::vector<int> m_RunShapes;
};

}  // namespace runtime
