/*
 * Ties each gameplay component class to the name under which level files refer to it. One call
 * fills the shared type registry.
 */
#include "game/gameplay/GameplayLibrary.h"

#include "game/gameplay/ControllBox.h"
#include "game/gameplay/Enemy.h"
#include "game/gameplay/EnemyActivator.h"
#include "game/gameplay/EndPoint.h"
#include "game/gameplay/FInishLine.h"
#include "game/gameplay/NavMeshInitializator.h"
#include "game/gameplay/Player.h"
#include "game/gameplay/PlayerMover.h"
#include "game/gameplay/PlayfieldFraming.h"
#include "game/gameplay/RopeCollisionDetection.h"
#include "game/gameplay/RopeObstacle.h"
#include "game/gameplay/ScaleController.h"
#include "game/gameplay/SolverProvider.h"
#include "game/gameplay/TapLayers.h"
#include "game/gameplay/main/Enemy.h"
#include "game/gameplay/main/Player.h"
#include "runtime/assets/TypeRegistry.h"

// The strings are part of the file format: renaming a class must leave its string unchanged, or
// files that use the old name no longer match it.
void RegisterGameplayLibrary() {
    runtime::TypeRegistry& registry = runtime::TypeRegistry::Get();
    registry.Register<Player>("Player");
    // The odd capitals belong to the name and must stay the same as in the files.
    registry.Register<FInishLine>("FInishLine");
    registry.Register<PlayerMover>("PlayerMover");
    // The prefix keeps this class apart from the global Enemy, which is registered below under the
    // plain name; main::Player and Player are split the same way.
    registry.Register<main::Enemy>("main.Enemy");
    registry.Register<main::Player>("main.Player");
    registry.Register<Enemy>("Enemy");
    registry.Register<EnemyActivator>("EnemyActivator");
    registry.Register<NavMeshInitializator>("NavMeshInitializator");
    registry.Register<RopeObstacle>("RopeObstacle");
    registry.Register<ControllBox>("ControllBox");
    registry.Register<EndPoint>("EndPoint");
    registry.Register<SolverProvider>("SolverProvider");
    registry.Register<RopeCollisionDetection>("RopeCollisionDetection");
    registry.Register<ScaleController>("ScaleController");
    registry.Register<PlayfieldFraming>("PlayfieldFraming");
    registry.Register<TapLayers>("TapLayers");
}
