#pragma once

#include <memory>
#include <vector>

#include "game/common/Action.h"
#include "runtime/components/Component.h"
#include "runtime/coroutines/Coroutine.h"
#include "runtime/scene/Object.h"

class GameManager;

namespace main {
class Enemy;
}

// Wakes its group of enemies once the started level's runner comes within 15 units of it,
// checking every few seconds of real time.
class EnemyActivator : public runtime::Component {
public:
    // The runner must be nearer than this.
    static constexpr float kActivationDistance = 15.f;

    // Fills an empty group from the children, joins the level start and keeps the runner.
    void Start() override;
    // Leaves the level start list.
    void OnDisable() override;

    // Starts the checks after a short random delay.
    void StartCheck();
    // Sets every enemy of the group chasing, in order.
    void StartPath();

    // The group.
    const std::vector<runtime::Ref<main::Enemy>>& enemys() const { return _enemys; }
    void SetDeltaTime(float seconds) { _deltaTime = seconds; }

    void VisitFields(runtime::FieldVisitor& v) override;

private:
    runtime::Coroutine StartingCorutine();
    runtime::Coroutine CheckDistance();

    std::vector<runtime::Ref<main::Enemy>> _enemys;
    float _deltaTime = 3.f;
    runtime::Ref<runtime::GameObject> _playerTransform;
    std::shared_ptr<GameManager> _gameManager;
    Main::Action<> m_StartCheck;
};
