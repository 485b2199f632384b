/*
 * Enters the started status: input comes on before the listeners run, so they already see it
 * enabled.
 */
#include "engine/core/LevelStatueStarted.h"

#include "engine/input/ControllerInputs.h"

namespace Main {

namespace {
void Notify(Engine::ILevelStarted& listener) {
    listener.LevelStarted();
}
}  // namespace

void LevelStatueStarted::Start() {
    Engine::ControllerInputs::s_EnableInputs = true;
    Invoke(Notify);
}

}  // namespace Main
