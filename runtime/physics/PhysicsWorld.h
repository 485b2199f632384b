#pragma once

// The Bullet side of the physics system; only physics sources include this header.
#include <btBulletDynamicsCommon.h>

#include <cstdint>
#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>
#include <map>
#include <memory>
#include <unordered_map>
#include <utility>
#include <vector>

#include "runtime/physics/Physics.h"
#include "runtime/scene/Object.h"

namespace runtime {

class CharacterController;
class CharacterJoint;
class Collider;
class ColliderRegistry;
class PhysicsSettings;
class Rigidbody;

// A trigger or contact change found after a step.
struct ContactEvent {
    enum Kind { TriggerEnter, TriggerExit, CollisionEnter, CollisionExit };
    Kind kind = TriggerEnter;
    Ref<Collider> a;
    Ref<Collider> b;
};

// Owns the Bullet world and one record per registered collider, rigid body and joint.
class PhysicsWorld {
public:
    PhysicsWorld(PhysicsSettings& settings, ColliderRegistry& registry);
    ~PhysicsWorld();

    void AddCollider(Collider& collider);
    void RemoveCollider(Collider& collider);
    void AddBody(Rigidbody& body);
    void RemoveBody(Rigidbody& body);
    void AddJoint(CharacterJoint& joint);
    void RemoveJoint(CharacterJoint& joint);

    // Builds new records and rebuilds those whose fields changed.
    void Flush();
    // Brings static and kinematic poses, velocities and forces into the world before a step.
    void PrepareStep(float step);
    // Advances the simulation by one step.
    void Simulate(float step);
    // Writes dynamic poses and velocities back, then lists trigger and contact changes.
    void FinishStep(std::vector<ContactEvent>& events);
    // Places static and kinematic colliders where their transforms are, for queries between steps.
    void SyncForQuery();

    bool Raycast(const Ray& ray, RaycastHit& hit, float maxDistance, int layerMask, QueryTriggerInteraction triggers);
    void QueryBounds(const glm::vec3& min, const glm::vec3& max, int layerMask, std::vector<Collider*>& out);
    uint32_t MoveCharacter(CharacterController& controller, const glm::vec3& offset, bool& grounded);
    // Registered colliders in registration order.
    std::vector<Collider*> Colliders() const;
    void SetGravity(const glm::vec3& gravity);

    struct ColliderRec;
    struct BodyRec;
    struct JointRec;
    // What a Bullet object stands for; its user pointer points here.
    struct Owner {
        ColliderRec* collider = nullptr;
        BodyRec* body = nullptr;
    };
    // Layer, trigger and body facts of a Bullet object used by the filters.
    struct Facts {
        int layer = 0;
        bool trigger = false;
        bool dynamic = false;
        bool hasBody = false;
        bool inert = false;
        const Rigidbody* rigidbody = nullptr;
    };
    Facts FactsOf(const btCollisionObject* object) const;
    bool ShouldCollide(const btCollisionObject* a, const btCollisionObject* b) const;
    // Notes whether a pair with a trigger in it overlaps, without contact points; false when a
    // part is not convex and the pair needs Bullet's full contact generation.
    bool OverlapTrigger(const btCollisionObject* a, const btCollisionObject* b);

private:
    void BuildCollider(ColliderRec& rec);
    void AttachStandalone(ColliderRec& rec);
    void DetachCollider(ColliderRec& rec);
    void RebuildBody(BodyRec& rec);
    void RemoveBodyFromWorld(BodyRec& rec);
    void DetachJointsOf(BodyRec& rec);
    void TryConnect(JointRec& rec);
    void DisconnectJoint(JointRec& rec);
    BodyRec* BodyOn(const Collider& collider) const;
    Collider* ColliderOf(const btCollisionObject* object, int childIndex) const;
    void SyncStandalone(ColliderRec& rec);
    void ErasePairsOf(const Collider* collider);
    // Marks a touching pair seen this step; a new pair (or one that changed kind) raises its events.
    void Touch(Collider* c0, Collider* c1, bool trigger, std::vector<ContactEvent>& events);

    PhysicsSettings& m_Settings;
    ColliderRegistry& m_Registry;
    std::unique_ptr<btDefaultCollisionConfiguration> m_Configuration;
    std::unique_ptr<btCollisionDispatcher> m_Dispatcher;
    std::unique_ptr<btBroadphaseInterface> m_Broadphase;
    std::unique_ptr<btSequentialImpulseConstraintSolver> m_Solver;
    std::unique_ptr<btDiscreteDynamicsWorld> m_World;
    std::unique_ptr<btOverlapFilterCallback> m_Filter;

    std::vector<std::unique_ptr<ColliderRec>> m_Colliders;
    std::unordered_map<const Collider*, ColliderRec*> m_ColliderIndex;
    std::vector<std::unique_ptr<BodyRec>> m_Bodies;
    std::unordered_map<const Rigidbody*, BodyRec*> m_BodyIndex;
    std::vector<std::unique_ptr<JointRec>> m_Joints;
    bool m_StructureDirty = false;
    float m_LastStep = 0.f;
    // Bodies in the world, parents before children, for writing poses back.
    std::vector<BodyRec*> m_Order;
    bool m_OrderDirty = true;
    uint64_t m_OrderVersion = 0;

    struct PairState {
        Ref<Collider> a;
        Ref<Collider> b;
        bool trigger = false;
        bool seen = false;
    };
    std::map<std::pair<uint64_t, uint64_t>, PairState> m_Pairs;
    // The trigger pairs found overlapping during the last step (closest parts).
    std::vector<std::pair<Collider*, Collider*>> m_TriggerHits;
};

}  // namespace runtime
