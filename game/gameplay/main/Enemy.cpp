/*
 * Runs an enemy from its shuffled start through the chase to its fall as a ragdoll. Start leaves
 * the movement disabled; StartPath enables it, and from then on Update sends it after the runner.
 * MakeDeath stops the chase and calls ActivateRagdoll, which sets the flag that makes both of them
 * one-time and ends the steering in Update. ActivateRagdoll called on its own sets that flag too,
 * so a later MakeDeath returns at once and raises no event.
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
#include "runtime/render/SkinnedMeshRenderer.h"
#include "runtime/scene/GameObject.h"
#include "runtime/time/Random.h"

namespace main {
namespace {

// The shuffle draws each horizontal offset from [kShuffleLow, kShuffleHigh).
constexpr int kShuffleLow = -2;
constexpr int kShuffleHigh = 2;

}  // namespace

void Enemy::Awake() {
    Fighter::Awake();
    m_Home = GetTransform().GetPosition();
}

std::vector<glm::vec3> Enemy::ShuffleOffsets() {
    std::vector<glm::vec3> offsets;
    // Both axes run over -2, -1, 0 and 1, giving 16 offsets, the zero offset among them. Start
    // draws from the same constants, so this list stays equal to what the shuffle can produce.
    for (int a = kShuffleLow; a < kShuffleHigh; ++a)
        for (int b = kShuffleLow; b < kShuffleHigh; ++b)
            offsets.emplace_back(static_cast<float>(a), 0.f, static_cast<float>(b));
    return offsets;
}

std::vector<glm::vec3> Enemy::StartPlaces() const {
    std::vector<glm::vec3> places;
    for (const glm::vec3& offset : ShuffleOffsets()) places.push_back(m_Home + offset);
    return places;
}

namespace {
// Shared by all enemies and read in Start, so a change affects only those that have not started
// yet.
bool s_ShuffleStartPlaces = true;
}  // namespace

void Enemy::ShuffleStartPlaces(bool shuffle) { s_ShuffleStartPlaces = shuffle; }

void Enemy::Start() {
    DefineComponents();
    Initialize();
    for (const auto& reference : _rigidbodies) {
        if (runtime::Rigidbody* body = reference.Get()) {
            body->SetUseGravity(false);
            // Kinematic bodies ignore forces, so the ragdoll's parts stay put until the launch.
            body->SetKinematic(true);
        }
    }
    // Taken again because the place may have changed since Awake, and before the translation, so
    // that StartPlaces is built around the unshuffled place.
    m_Home = GetTransform().GetPosition();
    if (s_ShuffleStartPlaces) {
        int a = runtime::Random::Range(kShuffleLow, kShuffleHigh);
        int b = runtime::Random::Range(kShuffleLow, kShuffleHigh);
        GetTransform().Translate(glm::vec3(static_cast<float>(a), 0.f, static_cast<float>(b)));
    }
    if (AgentNavMeshDestination* move = _movement.Get(); move && move->IsEnabled()) move->SetEnabled(false);
}

void Enemy::Update() {
    AgentNavMeshDestination* move = _movement.Get();
    if (move == nullptr || !move->IsEnabled() || GameManager::isFailed() || _isRagdoll) return;
    // The leading :: names the global Player, the runner; main::Player is a different class. The
    // target is set anew each frame because the runner moves.
    if (auto runner = Engine::DI::DIContainer::AsSingle<::Player>())
        move->SetDestination(runner->GetTransform().GetPosition());
}

void Enemy::StartPath() {
    if (AgentNavMeshDestination* move = _movement.Get()) move->SetEnabled(true);
}

void Enemy::MakeDeath() {
    if (_isRagdoll) return;
    if (AgentNavMeshDestination* move = _movement.Get()) move->SetEnabled(false);
    // The agent goes off as well, so that it no longer steers the object once the bodies take
    // over.
    if (runtime::NavMeshAgent* agent = _navMeshAgent.Get()) agent->SetEnabled(false);
    // The launch velocity comes to 5 along the enemy's forward direction plus 5 upwards, half of
    // the vector given.
    ActivateRagdoll(0.5f, GetTransform().Forward() * 10.f + glm::vec3(0.f, 10.f, 0.f));
    if (runtime::GameObject* mark = _hitMark.Get()) mark->SetActive(true);
    // Raised last, so listeners already find isRagdoll() true and the hit mark shown.
    if (!OnEnemyKilled.Empty()) OnEnemyKilled.Invoke();
}

void Enemy::ActivateRagdoll(float velocityCoeff, const glm::vec3& velocityDirection) {
    if (_isRagdoll) return;
    // Without a grey material the enemy keeps its look, but the fall below still happens.
    if (_gray) {
        if (runtime::MeshRenderer* mesh = _mesh.Get()) mesh->SetMaterial(_gray);
        // The body is drawn part by part; every part turns grey with the main mesh.
        for (runtime::MeshRenderer* part : GetGameObject().GetComponentsInChildren<runtime::MeshRenderer>(true)) {
            runtime::GameObject* mark = _hitMark.Get();
            bool inMark = false;
            // Climbs from the part through its parents; a part that is the hit mark or lies under
            // it keeps its own material. Without a mark the loop never runs and every part turns
            // grey.
            for (runtime::GameObject* at = &part->GetGameObject(); at != nullptr && mark; at = at->GetParent())
                if (at == mark) inMark = true;
            if (!inMark) part->SetMaterial(_gray);
        }
        for (runtime::SkinnedMeshRenderer* skin : GetGameObject().GetComponentsInChildren<runtime::SkinnedMeshRenderer>(true))
            skin->SetMaterial(_gray);
    }
    _isRagdoll = true;
    gameplay::LaunchRagdoll(_rigidbodies, velocityDirection * velocityCoeff);
    // An animator left on would go on posing the bones that the physics bodies now move.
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
