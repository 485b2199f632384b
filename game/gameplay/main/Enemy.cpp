/*
 * Runs an enemy from waiting, through the chase, to its fall. Start() holds the ragdoll bodies
 * still and switches the movement off, StartPath() switches it on, and Update() then feeds it the
 * runner's position. MakeDeath() stops the chase and calls ActivateRagdoll(), which sets
 * _isRagdoll; that flag is never cleared here and makes both methods work only once.
 */
#include "game/gameplay/main/Enemy.h"

#include "engine/di/DIContainer.h"
#include "game/GameManager.h"
#include "game/gameplay/Ragdoll.h"
#include "game/characters/drivers/AgentNavMeshDestination.h"
#include "game/gameplay/Player.h"
#include "runtime/anim/Animator.h"
#include "runtime/assets/FieldVisitor.h"
#include "runtime/nav/NavMeshAgent.h"
#include "runtime/physics/Collider.h"
#include "runtime/physics/Rigidbody.h"
#include "runtime/render/Material.h"
#include "runtime/render/MeshRenderer.h"
#include "runtime/scene/GameObject.h"
#include "runtime/time/Random.h"

namespace main {

void Enemy::Start() {
    DefineComponents();
    Initialize();
    // The bodies stay kinematic and without gravity until LaunchRagdoll() reverses both.
    for (const auto& reference : _rigidbodies) {
        if (runtime::Rigidbody* body = reference.Get()) {
            body->SetUseGravity(false);
            body->SetKinematic(true);
        }
    }
    int a = runtime::Random::Range(-2, 2);
    int b = runtime::Random::Range(-2, 2);
    // The shift is in whole units on x and z, with no change on y.
    GetTransform().Translate(glm::vec3(static_cast<float>(a), 0.f, static_cast<float>(b)));
    // StartPath() has to come after this, or the chase it enabled is switched off again.
    if (AgentNavMeshDestination* move = _movement.Get(); move && move->IsEnabled()) move->SetEnabled(false);
}

void Enemy::Update() {
    AgentNavMeshDestination* move = _movement.Get();
    if (move == nullptr || !move->IsEnabled() || GameManager::isFailed() || _isRagdoll) return;
    // Sent again each frame because the runner moves. The leading colons pick the global Player,
    // not the fighter of the same name in this namespace.
    if (auto runner = Engine::DI::DIContainer::AsSingle<::Player>())
        move->SetDestination(runner->GetTransform().GetPosition());
}

void Enemy::StartPath() {
    if (AgentNavMeshDestination* move = _movement.Get()) move->SetEnabled(true);
}

void Enemy::MakeDeath() {
    // The flag is set inside ActivateRagdoll(), so after a direct call to that method this one
    // does nothing: no hit mark and no event.
    if (_isRagdoll) return;
    if (AgentNavMeshDestination* move = _movement.Get()) move->SetEnabled(false);
    if (runtime::NavMeshAgent* agent = _navMeshAgent.Get()) agent->SetEnabled(false);
    // The coefficient halves the push: a forward of (0, 0, 1) gives (0, 10, 10) and a launch
    // velocity of (0, 5, 5).
    ActivateRagdoll(0.5f, GetTransform().Forward() * 10.f + glm::vec3(0.f, 10.f, 0.f));
    if (runtime::GameObject* mark = _hitMark.Get()) mark->SetActive(true);
    // Raised last, so listeners already see the enemy as a ragdoll with its mark shown.
    if (!OnEnemyKilled.Empty()) OnEnemyKilled.Invoke();
}

void Enemy::ActivateRagdoll(float velocityCoeff, const glm::vec3& velocityDirection) {
    if (_isRagdoll) return;
    if (_gray) {
        if (runtime::MeshRenderer* mesh = _mesh.Get()) mesh->SetMaterial(_gray);
        // The body is drawn part by part; every part turns grey with the main mesh.
        for (runtime::MeshRenderer* part : GetGameObject().GetComponentsInChildren<runtime::MeshRenderer>(true)) {
            runtime::GameObject* mark = _hitMark.Get();
            bool inMark = false;
            // Climbs from the part to the root to see whether it belongs to the hit mark, which
            // keeps its own material. Without a mark the loop does not run and every part turns
            // grey.
            for (runtime::GameObject* at = &part->GetGameObject(); at != nullptr && mark; at = at->GetParent())
                if (at == mark) inMark = true;
            if (!inMark) part->SetMaterial(_gray);
        }
    }
    _isRagdoll = true;
    gameplay::LaunchRagdoll(_rigidbodies, velocityDirection * velocityCoeff);
    // An animator left on would go on posing the parts that physics now moves.
    if (runtime::Animator* animator = _animator.Get()) animator->SetEnabled(false);
    if (runtime::Collider* collider = _collider.Get()) collider->SetEnabled(false);
}

void Enemy::VisitFields(runtime::FieldVisitor& v) {
    Fighter::VisitFields(v);
    v.Visit("_collider", _collider);
    v.VisitAsset("_gray", _gray);
    v.Visit("_mesh", _mesh);
    v.Visit("_animator", _animator);
    v.Visit("_movement", _movement);
    v.Visit("_navMeshAgent", _navMeshAgent);
    v.Visit("_hitMark", _hitMark);
    v.Visit("_rigidbodies", _rigidbodies);
}

}  // namespace main
