#include "game/gameplay/main/Player.h"

#include <glm/geometric.hpp>

#include "runtime/scene/GameObject.h"

namespace main {

void Player::OnEnable() { WakeUp(); }

void Player::Update() {
    UpdateContender();
    characters::Character* target = contender();
    if (target == nullptr) return;
    float distance = glm::distance(GetTransform().GetPosition(), target->GetTransform().GetPosition());
    // A deltaTime of 1: the full damage value is dealt every frame in reach.
    if (distance <= kAttackDistance) Attack(target, 1.f);
}

}  // namespace main
