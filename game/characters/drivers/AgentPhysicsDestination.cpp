/*
 * Sets one target at the start, then aims at it again every physics step and moves while that is
 * allowed.
 */
#include "game/characters/drivers/AgentPhysicsDestination.h"

#include "runtime/scene/Transform.h"
#include "runtime/time/Time.h"

namespace main {

void AgentPhysicsDestination::Start() { SetDestination(glm::vec3(100.f, 0.f, 100.f)); }

void AgentPhysicsDestination::FixedUpdate() {
    SetDirection(destination() - GetTransform().GetPosition());
    if (AllowMove()) Move(runtime::Time::FixedDeltaTime());
}

}  // namespace main
