#pragma once

#include <functional>
#include <glm/vec3.hpp>
#include <map>
#include <memory>
#include <vector>

#include "runtime/app/Subsystem.h"
#include "runtime/physics/ColliderRegistry.h"
#include "runtime/physics/Physics.h"
#include "runtime/physics/StaticGeometry.h"

namespace runtime {

class CharacterController;
class CharacterJoint;
class Collider;
class PhysicsSettings;
class PhysicsWorld;
class Rigidbody;

// The physics of the loaded scenes: every enabled collider, rigid body and joint takes part. Each
// fixed step syncs kinematic and static poses from their transforms, steps the simulation, writes
// dynamic poses back, runs the step listeners (ropes), then delivers trigger and contact callbacks.
class PhysicsSystem : public Subsystem {
public:
    // Uses the resource "PhysicsSettings" when the project has one, else the defaults.
    PhysicsSystem();
    // Uses the given settings.
    explicit PhysicsSystem(std::shared_ptr<PhysicsSettings> settings);
    ~PhysicsSystem() override;

    // The current engine's physics, or null.
    static PhysicsSystem* Current();
    // The current engine's physics, added to the engine on first use; null without an engine.
    static PhysicsSystem* Ensure();

    // Runs before the other subsystems of each phase.
    int Order() const override { return -50; }
    // One physics step: sync, simulate, write back, step listeners, callbacks.
    void FixedStep(float step) override;

    // Component registration (done by the components themselves when enabled and disabled).
    void AddCollider(Collider& collider);
    void RemoveCollider(Collider& collider);
    void AddBody(Rigidbody& body);
    void RemoveBody(Rigidbody& body);
    void AddJoint(CharacterJoint& joint);
    void RemoveJoint(CharacterJoint& joint);

    // Adds work that runs each step after the simulation and before the callbacks; returns a token.
    int AddStepListener(std::function<void(float)> listener);
    // Removes a step listener by its token.
    void RemoveStepListener(int token);

    // The closest hit of a ray; see Physics::Raycast.
    bool Raycast(const Ray& ray, RaycastHit& hit, float maxDistance, int layerMask, QueryTriggerInteraction triggers);
    // Colliders on the mask's layers whose bounds overlap a world box.
    void QueryBounds(const glm::vec3& min, const glm::vec3& max, int layerMask, std::vector<Collider*>& out);
    // Moves a character controller by an offset with collide-and-slide; returns its collision flags.
    uint32_t MoveCharacter(CharacterController& controller, const glm::vec3& offset, bool& grounded);
    // World-space triangles of every enabled solid box and mesh collider that has no rigid body
    // (or only a kinematic one), for navigation-mesh building.
    std::vector<StaticGeometry> CollectStaticGeometry() const;

    // Indices of the registered colliders.
    ColliderRegistry& Colliders() { return m_Registry; }
    // The settings in force (gravity, layer matrix).
    PhysicsSettings& Settings() { return *m_Settings; }
    // World gravity.
    glm::vec3 GetGravity() const;
    // Sets the world gravity.
    void SetGravity(const glm::vec3& gravity);
    // Number of fixed steps run.
    long StepCount() const { return m_Steps; }

private:
    void DeliverCallbacks();

    std::shared_ptr<PhysicsSettings> m_Settings;
    std::unique_ptr<PhysicsWorld> m_World;
    ColliderRegistry m_Registry;
    std::map<int, std::function<void(float)>> m_StepListeners;
    int m_NextToken = 1;
    long m_Steps = 0;
};

}  // namespace runtime
