#pragma once

#include <glm/vec3.hpp>
#include <memory>
#include <vector>

#include "game/common/Action.h"
#include "runtime/components/Component.h"
#include "runtime/scene/Object.h"

namespace runtime {
class Animator;
class GameObject;
class Rigidbody;
}  // namespace runtime

class GameManager;
class GlidePathService;

// The runner: runs its way-point path at constant speed once the level starts, wins at the end of
// the path, and dies as a ragdoll on contact with something deadly (layer 10) or a rope.
class Player : public runtime::Component {
public:
    // The runner's layer.
    static constexpr int kLayer = 9;
    // The layer of deadly things.
    static constexpr int kDeadlyLayer = 10;
    // What ended the run.
    enum class Death { None, Caught, Rope };

    // Refuses a speed at or below 0, registers as the single Player, joins the level start, builds the path.
    void Awake() override;
    // Leaves the level start list.
    void OnDestroy() override;
    // Dies on a layer-10 collider unless the level has failed.
    void OnTriggerEnter(runtime::Collider& other) override;

    // Builds the path service: duration = length of the way-point path / speed.
    void InitializePath();
    // Starts running: the win view follows the runner, the path tween starts, then "IsRunning".
    void StartPath();
    // End of the path: stops running and fires "Victory".
    void MakeWin();
    // Ragdoll, path stopped, level failed with reason "Death"; once per runner, later deaths do nothing.
    void MakeDeath(Death cause = Death::Caught);
    // True once the runner has died.
    bool isDead() const { return m_IsDead; }
    // What killed the runner (None while alive).
    Death death() const { return m_Death; }
    // Turns every ragdoll body dynamic with a velocity and a backward spin, then stops the animator.
    void ActivateRagdoll(float velocityCoeff, const glm::vec3& velocityDirection);

    // The path service (null before InitializePath).
    GlidePathService* pathService() const { return _pathService.get(); }
    // The ragdoll bodies.
    const std::vector<runtime::Ref<runtime::Rigidbody>>& rigidbodies() const { return _rigidbodyes; }

    // Scene setup in code.
    void SetPath(std::vector<runtime::Ref<runtime::GameObject>> path) { _path = std::move(path); }
    void SetSpeed(float speed) { _speed = speed; }

    void VisitFields(runtime::FieldVisitor& v) override;

private:
    std::vector<runtime::Ref<runtime::GameObject>> _path;
    float _speed = 0.f;
    runtime::Ref<runtime::Animator> _animator;
    std::vector<runtime::Ref<runtime::Rigidbody>> _rigidbodyes;
    std::shared_ptr<GlidePathService> _pathService;
    std::shared_ptr<GameManager> _gameManager;
    Main::Action<> m_StartPath;
    bool m_IsDead = false;
    Death m_Death = Death::None;
};
