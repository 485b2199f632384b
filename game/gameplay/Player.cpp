#include "game/gameplay/Player.h"

#include <glm/geometric.hpp>
#include <string>

#include "engine/camera/IVirtualCamerasManager.h"
#include "engine/core/IMakeFailed.h"
#include "engine/di/DIContainer.h"
#include "engine/exceptions/ArgumentException.h"
#include "engine/exceptions/NullReferenceException.h"
#include "game/GameManager.h"
#include "game/gameplay/Ragdoll.h"
#include "game/gameplay/GlidePathService.h"
#include "runtime/anim/Animator.h"
#include "runtime/assets/FieldVisitor.h"
#include "runtime/physics/Collider.h"
#include "runtime/physics/Rigidbody.h"
#include "runtime/scene/GameObject.h"

using Engine::DI::DIContainer;

void Player::Awake() {
    // A speed of 0 or below would give an endless (or negative) path duration.
    if (!(_speed > 0.f))
        throw Engine::Exceptions::ArgumentException("The runner '" + GetGameObject().GetName() +
                                                    "' needs a speed above 0 (it is " + std::to_string(_speed) + ")");
    // The editor fills these when they are left empty; files get the same rule at creation.
    if (!_animator.IsAssigned())
        if (auto* found = GetGameObject().GetComponentInChildren<runtime::Animator>(true))
            _animator = runtime::Ref<runtime::Animator>::FromRaw(found);
    if (_rigidbodyes.empty())
        for (runtime::Rigidbody* body : GetGameObject().GetComponentsInChildren<runtime::Rigidbody>(true))
            _rigidbodyes.push_back(runtime::Ref<runtime::Rigidbody>::FromRaw(body));

    DIContainer::RegisterAsSingle<Player>(SharedAs<Player>());
    _gameManager = DIContainer::AsSingle<GameManager>();
    if (!_gameManager) throw Engine::Exceptions::NullReferenceException("The runner found no GameManager");
    m_StartPath = Main::Action<>([this] { StartPath(); });
    _gameManager->OnStart.Add(m_StartPath);
    InitializePath();
}

void Player::OnDestroy() {
    if (_gameManager) _gameManager->OnStart.Remove(m_StartPath);
    if (_pathService) _pathService->StopTween();
}

void Player::InitializePath() {
    float length = 0.f;
    for (size_t i = 1; i < _path.size(); ++i) {
        runtime::GameObject* from = _path[i - 1].Get();
        runtime::GameObject* to = _path[i].Get();
        if (from && to) length += glm::distance(from->GetTransform().GetPosition(), to->GetTransform().GetPosition());
    }
    float duration = length / _speed;
    _pathService = std::make_shared<GlidePathService>(GetTransform(), _path, duration, [this] { MakeWin(); });
}

void Player::StartPath() {
    // The win view shows the runner finishing its run, wherever the level put its path.
    if (auto cameras = DIContainer::AsSingle<Engine::IVirtualCamerasManager>()) {
        cameras->SetFollow(&GetTransform(), "Win");
        cameras->SetLookAt(&GetTransform(), "Win");
    }
    if (_pathService) _pathService->StartTween();
    if (runtime::Animator* animator = _animator.Get()) animator->SetBool("IsRunning", true);
}

void Player::MakeWin() {
    if (runtime::Animator* animator = _animator.Get()) {
        animator->SetBool("IsRunning", false);
        animator->SetTrigger("Victory");
    }
}

void Player::MakeDeath(Death cause) {
    // A rope keeps touching the body it killed and reports it at every physics step; launching
    // the ragdoll again each time would carry it off into the sky at constant speed.
    if (m_IsDead) return;
    m_IsDead = true;
    m_Death = cause;
    ActivateRagdoll(0.5f, GetTransform().Forward() * 10.f + glm::vec3(0.f, 10.f, 0.f));
    if (_pathService) _pathService->StopTween();
    if (auto failer = DIContainer::AsSingle<Engine::IMakeFailed>()) failer->MakeFailed(0, "Death");
}

void Player::ActivateRagdoll(float velocityCoeff, const glm::vec3& velocityDirection) {
    gameplay::LaunchRagdoll(_rigidbodyes, velocityDirection * velocityCoeff);
    if (runtime::Animator* animator = _animator.Get()) animator->SetEnabled(false);
}

void Player::OnTriggerEnter(runtime::Collider& other) {
    if (other.GetGameObject().GetLayer() == kDeadlyLayer && !GameManager::isFailed()) MakeDeath(Death::Caught);
}

void Player::VisitFields(runtime::FieldVisitor& v) {
    Component::VisitFields(v);
    v.Visit("_path", _path);
    // The rules the level checker keeps, enforced when a level file is read: a level that cannot
    // be run is refused naming its field, not started and left stuck.
    if (v.IsReading() && _path.empty()) v.Refuse("_path", "the runner needs at least one way-point");
    v.Visit("_speed", _speed);
    if (v.IsReading() && !(_speed > 0.f)) v.Refuse("_speed", "the runner's speed must be above 0");
    v.Visit("_animator", _animator);
    v.Visit("_rigidbodyes", _rigidbodyes);
}
