/*
 * Picks a random ground point at the start and walks to it in physics steps; the direction is set
 * once and not refreshed on the way.
 */
#include "game/characters/drivers/AgentTransfromDestination.h"

#include "runtime/scene/Transform.h"
#include "runtime/time/Random.h"
#include "runtime/time/Time.h"

namespace main {

void AgentTransfromDestination::Start() {
    int x = runtime::Random::Range(-100, 100);
    int z = runtime::Random::Range(-100, 100);
    SetDestination(glm::vec3(static_cast<float>(x), 0.f, static_cast<float>(z)));
    SetDirection(destination() - GetTransform().GetPosition());
}

void AgentTransfromDestination::FixedUpdate() {
    if (AllowMove()) Move(runtime::Time::FixedDeltaTime());
}

}  // namespace main
