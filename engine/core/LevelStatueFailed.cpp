/*
 * Enters the failed status, disabling input first so that listeners run with it already off.
 */
#include "engine/core/LevelStatueFailed.h"

#include "engine/input/ControllerInputs.h"

namespace Main {

namespace {
void Notify(Engine::ILevelFailed& listener) {
    listener.LevelFailed();
}
}  // namespace

void LevelStatueFailed::Start() {
    Engine::ControllerInputs::s_EnableInputs = false;
    Invoke(Notify);
}

}  // namespace Main
