/*
 * Turns the direction towards the destination every physics step, then moves while that is
 * allowed.
 */
#include "game/characters/drivers/AgentNavMeshDestination.h"

#include "runtime/scene/Transform.h"
#include "runtime/time/Time.h"

namespace main {

void AgentNavMeshDestination::FixedUpdate() {
    SetDirection(destination() - GetTransform().GetPosition());
    if (AllowMove()) Move(runtime::Time::FixedDeltaTime());
}

}  // namespace main
