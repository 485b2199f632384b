/*
 * Enters the completed status: input goes off before the listeners run, so they already see it
 * disabled.
 */
#include "engine/core/LevelStatueCompleted.h"

#include "engine/input/ControllerInputs.h"

namespace Main {

namespace {
void Notify(Engine::ILevelCompleted& listener) {
    listener.LevelCompleted();
}
}  // namespace

void LevelStatueCompleted::Start() {
    Engine::ControllerInputs::s_EnableInputs = false;
    Invoke(Notify);
}

}  // namespace Main
