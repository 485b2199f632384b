/*
 * Sets a group of enemies chasing when the runner is near. Start subscribes StartCheck to the game
 * manager's OnStart; that begins a short random wait, after which CheckDistance tests the
 * distance, waits _deltaTime and starts itself again. The checks go on after the group is woken,
 * so StartPath is called at each check that finds the runner in range.
 */
#include "game/gameplay/EnemyActivator.h"

#include <glm/geometric.hpp>

#include "engine/di/DIContainer.h"
#include "game/GameManager.h"
#include "game/gameplay/Player.h"
#include "game/gameplay/main/Enemy.h"
#include "runtime/assets/FieldVisitor.h"
#include "runtime/scene/GameObject.h"
#include "runtime/time/Random.h"

using Engine::DI::DIContainer;

void EnemyActivator::Start() {
    // The editor fills an empty group with the enemies below the activator; files get the same rule.
    if (_enemys.empty())
        for (main::Enemy* enemy : GetGameObject().GetComponentsInChildren<main::Enemy>(true))
            _enemys.push_back(runtime::Ref<main::Enemy>::FromRaw(enemy));
    _gameManager = DIContainer::AsSingle<GameManager>();
    m_StartCheck = Main::Action<>([this] { StartCheck(); });
    if (_gameManager) _gameManager->OnStart.Add(m_StartCheck);
    if (auto runner = DIContainer::AsSingle<Player>())
        _playerTransform = runtime::Ref<runtime::GameObject>::FromRaw(&runner->GetGameObject());
}

void EnemyActivator::OnDisable() {
    // The manager is null when Start has not run yet or found none.
    if (_gameManager) _gameManager->OnStart.Remove(m_StartCheck);
}

void EnemyActivator::StartCheck() { StartCoroutine(StartingCorutine()); }

void EnemyActivator::StartPath() {
    for (const auto& enemy : _enemys)
        if (main::Enemy* live = enemy.Get()) live->StartPath();
}

runtime::Coroutine EnemyActivator::StartingCorutine() {
    // The random wait, at most 0.4 seconds, lets several activators check at different moments
    // instead of all together.
    co_await runtime::WaitForSecondsRealtime{runtime::Random::Range(0.f, 0.4f)};
    StartCoroutine(CheckDistance());
}

runtime::Coroutine EnemyActivator::CheckDistance() {
    runtime::GameObject* runner = _playerTransform.Get();
    // The comparison is strict: a runner at exactly 15 units does not wake the group. A missing
    // runner only skips this check; the next one still follows.
    if (runner != nullptr &&
        glm::distance(GetTransform().GetPosition(), runner->GetTransform().GetPosition()) < kActivationDistance) {
        StartPath();
        co_await runtime::NextFrame{};
    }
    co_await runtime::WaitForSecondsRealtime{_deltaTime};
    StartCoroutine(CheckDistance());
}

void EnemyActivator::VisitFields(runtime::FieldVisitor& v) {
    Component::VisitFields(v);
    v.Visit("_enemys", _enemys);
    v.Visit("_deltaTime", _deltaTime);
}
