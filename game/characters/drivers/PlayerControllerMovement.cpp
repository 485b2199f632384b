/*
 * Sets the direction to world forward before each fixed step of the controller movement.
 */
#include "game/characters/drivers/PlayerControllerMovement.h"

#include "runtime/time/Time.h"

namespace main {

void PlayerControllerMovement::FixedUpdate() {
    SetDirection(glm::vec3(0.f, 0.f, 1.f));
    ControllerMovement(runtime::Time::FixedDeltaTime());
}

}  // namespace main
