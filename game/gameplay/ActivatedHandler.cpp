/*
 * Gives the current engine one SelectionReset subsystem. Without an engine, or when it already has
 * one, nothing is added.
 */
#include "game/gameplay/ActivatedHandler.h"

#include <memory>

#include "game/gameplay/SelectionReset.h"
#include "runtime/app/Engine.h"

void ActivatedHandler::WatchSceneLoads() {
    runtime::Engine* engine = runtime::Engine::Current();
    if (engine == nullptr || engine->GetSubsystem<SelectionReset>() != nullptr) return;
    engine->AddSubsystem(std::make_shared<SelectionReset>());
}
