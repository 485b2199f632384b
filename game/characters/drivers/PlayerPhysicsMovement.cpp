/*
 * Sets the direction to world forward before each fixed step of the velocity movement.
 */
#include "game/characters/drivers/PlayerPhysicsMovement.h"

#include "runtime/time/Time.h"

namespace main {

void PlayerPhysicsMovement::FixedUpdate() {
    SetDirection(glm::vec3(0.f, 0.f, 1.f));
    ControllerMovement(runtime::Time::FixedDeltaTime());
}

}  // namespace main
