/*
 * Fills the type registry that turns the type names written in scenes, templates and data files
 * into C++ classes. One function does the work, in three stretches: it runs the framework and
 * runtime library registrations, then registers the game's own manager, level and character types
 * one by one, and ends with the gameplay, tutorial, screen, store and sample groups, which
 * register their types through functions of their own. No object is created or woken here; the
 * calls only pair names with types.
 */
#include "game/GameLibrary.h"

#include "engine/balance/BalanceLibrary.h"
#include "engine/camera/CameraLibrary.h"
#include "engine/input/InputLibrary.h"
#include "engine/money/MoneyLibrary.h"
#include "engine/screen_debug/ScreenDebugLibrary.h"
#include "engine/senser/SenserLibrary.h"
#include "engine/store/StoreLibrary.h"
#include "engine/upgrade/UpgradeLibrary.h"
#include "game/GameManager.h"
#include "game/GameSettings.h"
#include "game/gameplay/GameplayLibrary.h"
#include "game/store/StoreScreensLibrary.h"
#include "game/ui/ScreensLibrary.h"
#include "game/characters/Character.h"
#include "game/characters/CharacterAnimator.h"
#include "game/characters/CharacterSettings.h"
#include "game/characters/CharacterTeam.h"
#include "game/characters/DestinationNavMesh.h"
#include "game/characters/DestinationPhysics.h"
#include "game/characters/DestinationTransfrom.h"
#include "game/characters/DirectionController.h"
#include "game/characters/DirectionPhysics.h"
#include "game/characters/Fighter.h"
#include "game/characters/FighterSettings.h"
#include "game/characters/drivers/AgentNavMeshDestination.h"
#include "game/characters/drivers/AgentPhysicsDestination.h"
#include "game/characters/drivers/AgentTransfromDestination.h"
#include "game/characters/drivers/PlayerControllerMovement.h"
#include "game/characters/drivers/PlayerPhysicsMovement.h"
#include "game/di/MonoInjector.h"
#include "game/level/Level.h"
#include "game/level/LevelDressing.h"
#include "game/level/LevelGroupsManager.h"
#include "game/level/LevelInfoSO.h"
#include "game/level/LevelsContainer.h"
#include "game/level/LevelsData.h"
#include "game/level/LevelsManager.h"
#include "game/level/LevelsSettings.h"
#include "game/samples/SamplesLibrary.h"
#include "game/tutorial/TutorialLibrary.h"
#include "game/upgrades/UpgradesLibrary.h"
#include "runtime/imgui/DebugInspector.h"
#include "runtime/anim/AnimLibrary.h"
#include "runtime/assets/TypeRegistry.h"
#include "runtime/camera/CameraLibrary.h"
#include "runtime/nav/NavLibrary.h"
#include "runtime/particles/ParticlesLibrary.h"
#include "runtime/physics/PhysicsLibrary.h"
#include "runtime/render/RenderLibrary.h"
#include "runtime/rope/RopeLibrary.h"
#include "runtime/ui/UiLibrary.h"

// Must run before the first file that names one of these types is loaded, since such a file can
// only be resolved by names already registered.
void RegisterGameLibrary() {
    // The game's scenes, templates and data name the framework's and the runtime's types too;
    // registering them here keeps every file the game ships loadable from this one call.
    Engine::RegisterBalanceLibrary();
    Engine::RegisterCameraLibrary();
    Engine::RegisterInputLibrary();
    Engine::RegisterMoneyLibrary();
    Engine::RegisterScreenDebugLibrary();
    Engine::RegisterSenserLibrary();
    // Covers StoreInfo and Store but not Product, which leaves its IProduct operations
    // unimplemented and so cannot be instantiated; a catalogue entry needs a concrete product type
    // with its own registration.
    Engine::RegisterStoreLibrary();
    Engine::RegisterUpgradeLibrary();
    runtime::RegisterPhysicsLibrary();
    runtime::RegisterNavLibrary();
    runtime::RegisterAnimLibrary();
    runtime::RegisterRopeLibrary();
    runtime::RegisterRenderLibrary();
    runtime::RegisterParticlesLibrary();
    runtime::RegisterUiLibrary();
    // Not a repeat of the earlier camera call: that one is Engine's, this one belongs to the
    // runtime namespace, and both are needed.
    runtime::RegisterCameraLibrary();
    runtime::RegisterImGuiLibrary();

    // Bound as a reference so that the registrations below reach the registry itself and not a
    // copy.
    runtime::TypeRegistry& registry = runtime::TypeRegistry::Get();
    upgrades::RegisterUpgradesLibrary();

    // The string is what files contain, while the template argument is only the C++ side. A class
    // can be renamed freely if its string stays; changing the string breaks files that use it.
    registry.Register<GameManager>("GameManager");
    registry.Register<GameSettings>("GameSettings");
    registry.Register<Main::DI::MonoInjector>("MonoInjector");

    // Names carry no namespace: Main::Level::Level becomes plain "Level". A new type therefore
    // needs a short name that no other registered type uses, even one in another namespace.
    registry.Register<Main::Level::Level>("Level");
    registry.Register<Main::Level::LevelDressing>("LevelDressing");
    registry.Register<Main::Level::LevelInfoSO>("LevelInfoSO");
    registry.Register<Main::Level::LevelsSettings>("LevelsSettings");
    registry.Register<Main::Level::LevelsContainer>("LevelsContainer");
    registry.Register<Main::Level::LevelsData>("LevelsData");
    registry.Register<Main::Level::LevelGroupsManager>("LevelGroupsManager");
    registry.Register<Main::Level::LevelsManager>("LevelsManager");

    registry.Register<characters::CharacterTeam>("CharacterTeam");
    registry.Register<characters::CharacterSettings>("CharacterSettings");
    registry.Register<characters::FighterSettings>("FighterSettings");
    // Character::DefineComponents throws when its object has no movement component, so a template
    // naming "Character" also depends on a movement type being registered.
    registry.Register<characters::Character>("Character");
    registry.Register<characters::Fighter>("Fighter");
    registry.Register<characters::CharacterAnimator>("CharacterAnimator");
    registry.Register<characters::DestinationNavMesh>("DestinationNavMesh");
    registry.Register<characters::DestinationPhysics>("DestinationPhysics");
    // The spelling "Transfrom" is part of the file format here; correcting it in the string alone
    // would leave existing files with an unknown name.
    registry.Register<characters::DestinationTransfrom>("DestinationTransfrom");
    registry.Register<characters::DirectionController>("DirectionController");
    registry.Register<characters::DirectionPhysics>("DirectionPhysics");
    // The driver types live in lower-case main, a different namespace from the Main used for
    // levels and tutorials.
    registry.Register<main::AgentNavMeshDestination>("AgentNavMeshDestination");
    registry.Register<main::AgentPhysicsDestination>("AgentPhysicsDestination");
    registry.Register<main::AgentTransfromDestination>("AgentTransfromDestination");
    registry.Register<main::PlayerControllerMovement>("PlayerControllerMovement");
    registry.Register<main::PlayerPhysicsMovement>("PlayerPhysicsMovement");
    RegisterGameplayLibrary();
    Main::Tutorial::RegisterTutorialLibrary();
    RegisterScreensLibrary();
    RegisterStoreScreensLibrary();
    Main::Samples::RegisterSamplesLibrary();
}
