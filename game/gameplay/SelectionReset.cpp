/*
 * The flag is static and outlives a scene, so each load clears it.
 */
#include "game/gameplay/SelectionReset.h"

#include "game/gameplay/ActivatedHandler.h"

void SelectionReset::SceneLoaded(runtime::Scene&) { ActivatedHandler::isSometgingActivated = false; }
