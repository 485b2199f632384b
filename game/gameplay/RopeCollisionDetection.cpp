/*
 * Turns rope contacts into deaths. Start takes the solver from the registered SolverProvider and
 * subscribes to its collision event; each report then reaches CollisionDetected, until OnDisable
 * gives the token back. A contact's body is looked up in the solver's collider registry, and the
 * layer of the object found decides whether an enemy or the runner is sought above it.
 */
#include "game/gameplay/RopeCollisionDetection.h"

#include "engine/di/DIContainer.h"
#include "game/gameplay/Player.h"
#include "game/gameplay/SolverProvider.h"
#include "game/gameplay/main/Enemy.h"
#include "runtime/physics/ColliderRegistry.h"
#include "runtime/rope/RopeSolver.h"
#include "runtime/scene/GameObject.h"

void RopeCollisionDetection::Start() {
    auto provider = Engine::DI::DIContainer::AsSingle<SolverProvider>();
    runtime::RopeSolver* found = provider ? provider->Solver() : nullptr;
    // Without a provider or solver the component stays idle and does not try again, so both must
    // be ready before Start.
    if (found == nullptr) return;
    _solver = runtime::Ref<runtime::RopeSolver>::FromRaw(found);
    // The callback holds a bare this, so the subscription must end before the component does.
    m_Token = found->SubscribeCollision(
        [this](runtime::RopeSolver& solver, const std::vector<runtime::RopeContact>& contacts) {
            CollisionDetected(solver, contacts);
        });
}

void RopeCollisionDetection::OnDisable() {
    if (runtime::RopeSolver* solver = _solver.Get(); solver && m_Token != 0) solver->UnsubscribeCollision(m_Token);
    m_Token = 0;
}

void RopeCollisionDetection::CollisionDetected(runtime::RopeSolver& solver,
                                               const std::vector<runtime::RopeContact>& contacts) {
    runtime::ColliderRegistry* registry = solver.GetColliderRegistry();
    if (registry == nullptr) return;
    for (const runtime::RopeContact& contact : contacts) {
        // Overlaps with a negative distance count as hits, while exactly 0.05 does not.
        if (!(contact.distance < kKillDistance)) continue;
        runtime::GameObject* touched = registry->GetGameObject(contact.bodyB);
        if (touched == nullptr) continue;
        // Characters are hit on their ragdoll parts, which sit below the object carrying the character.
        if (touched->GetLayer() == Player::kDeadlyLayer) {
            if (main::Enemy* enemy = touched->GetComponentInParent<main::Enemy>()) enemy->MakeDeath();
        } else if (touched->GetLayer() == Player::kLayer) {
            if (Player* runner = touched->GetComponentInParent<Player>()) runner->MakeDeath(Player::Death::Rope);
        }
    }
}
