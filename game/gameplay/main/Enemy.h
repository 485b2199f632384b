#pragma once

#include <glm/vec3.hpp>
#include <memory>
#include <vector>

#include "game/characters/Fighter.h"
#include "game/common/ActionList.h"
#include "runtime/scene/Object.h"

namespace runtime {
class Animator;
class Collider;
class GameObject;
class Material;
class MeshRenderer;
class NavMeshAgent;
class Rigidbody;
}  // namespace runtime

namespace main {

class AgentNavMeshDestination;

// The chasing enemy: a fighter that, once its group is activated, walks over the navigation mesh
// towards the runner; a rope kills it into a grey ragdoll that shows its hit mark.
class Enemy : public characters::Fighter {
public:
    // Remembers the place the level gives it, before any shuffle.
    void Awake() override;
    // Defines and initialises itself, freezes its ragdoll, shuffles its place, stops its movement.
    void Start() override;
    // Whether Start shuffles the place (on, except while the level editor shows the saved places).
    static void ShuffleStartPlaces(bool shuffle);
    // Re-aims the chase at the runner while moving, alive and the level not failed.
    void Update() override;

    // Starts the chase (enables the movement).
    void StartPath();
    // Dies once: movement and agent off, ragdoll, hit mark shown, OnEnemyKilled raised.
    void MakeDeath();
    // Once: grey material, dynamic ragdoll bodies with a velocity and a backward spin, animator and collider off.
    void ActivateRagdoll(float velocityCoeff, const glm::vec3& velocityDirection);

    // Every offset the start shuffle may move an enemy by (whole metres across the ground).
    static std::vector<glm::vec3> ShuffleOffsets();
    // Every place the enemy may start at: the level's place moved by each shuffle offset.
    std::vector<glm::vec3> StartPlaces() const;

    // True once the enemy fell as a ragdoll.
    bool isRagdoll() const { return _isRagdoll; }
    // The chase movement, or null.
    AgentNavMeshDestination* movement() const { return _movement.Get(); }

    void VisitFields(runtime::FieldVisitor& v) override;

    // Raised after every enemy death.
    static inline Main::ActionList<> OnEnemyKilled;

private:
    runtime::Ref<runtime::Collider> _collider;
    std::shared_ptr<runtime::Material> _gray;
    runtime::Ref<runtime::MeshRenderer> _mesh;
    runtime::Ref<runtime::Animator> _animator;
    runtime::Ref<AgentNavMeshDestination> _movement;
    runtime::Ref<runtime::NavMeshAgent> _navMeshAgent;
    runtime::Ref<runtime::GameObject> _hitMark;
    std::vector<runtime::Ref<runtime::Rigidbody>> _rigidbodies;
    bool _isRagdoll = false;
    glm::vec3 m_Home{0.f};
};

}  // namespace main
