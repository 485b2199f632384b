/*
 * Enters the sample components in the runtime's type registry under string names, then enters the
 * member functions that UI buttons can call, each tied to its component type and a name of its
 * own. Both tables are filled in one call, so code that looks up a sample by type name or by
 * operation name needs that call to have run first. Eight of the twelve types also get operations;
 * the other four are registered as components only.
 */
#include "game/samples/SamplesLibrary.h"

#include "game/samples/BannerSwitch.h"
#include "game/samples/CameraSwitchButton.h"
#include "game/samples/CameraViewLabel.h"
#include "game/samples/CoinsButton.h"
#include "game/samples/CoinsLabel.h"
#include "game/samples/Draggable.h"
#include "game/samples/GroundDragger.h"
#include "game/samples/ProgressButtons.h"
#include "game/samples/RewardedVideoButton.h"
#include "game/samples/SampleSceneLink.h"
#include "game/samples/Spinner.h"
#include "game/samples/UpgradableTower.h"
#include "runtime/assets/TypeRegistry.h"
#include "runtime/ui/UiMethods.h"

namespace Main::Samples {

// The names are string literals, separate from the C++ identifiers: renaming a class or method
// here leaves its registered name as it was, and changing a literal breaks whatever still looks up
// the old one.
void RegisterSamplesLibrary() {
    auto& registry = runtime::TypeRegistry::Get();
    registry.Register<SampleSceneLink>("SampleSceneLink");
    registry.Register<CoinsLabel>("CoinsLabel");
    registry.Register<CoinsButton>("CoinsButton");
    registry.Register<CameraSwitchButton>("CameraSwitchButton");
    registry.Register<CameraViewLabel>("CameraViewLabel");
    registry.Register<Draggable>("Draggable");
    registry.Register<GroundDragger>("GroundDragger");
    registry.Register<UpgradableTower>("UpgradableTower");
    registry.Register<ProgressButtons>("ProgressButtons");
    registry.Register<RewardedVideoButton>("RewardedVideoButton");
    registry.Register<BannerSwitch>("BannerSwitch");
    registry.Register<Spinner>("Spinner");

    using runtime::UiMethods;
    // A new button operation needs its own entry here besides the type's entry above.
    UiMethods::Register<SampleSceneLink>("Open", &SampleSceneLink::Open);
    UiMethods::Register<CoinsButton>("Add", &CoinsButton::Add);
    UiMethods::Register<CoinsButton>("Spend", &CoinsButton::Spend);
    UiMethods::Register<CameraSwitchButton>("Switch", &CameraSwitchButton::Switch);
    UiMethods::Register<GroundDragger>("ResetPositions", &GroundDragger::ResetPositions);
    UiMethods::Register<UpgradableTower>("Upgrade", &UpgradableTower::Upgrade);
    UiMethods::Register<ProgressButtons>("StartLevel", &ProgressButtons::StartLevel);
    UiMethods::Register<ProgressButtons>("FailLevel", &ProgressButtons::FailLevel);
    UiMethods::Register<ProgressButtons>("CompleteLevel", &ProgressButtons::CompleteLevel);
    UiMethods::Register<RewardedVideoButton>("Watch", &RewardedVideoButton::Watch);
    UiMethods::Register<BannerSwitch>("Toggle", &BannerSwitch::Toggle);
}

}  // namespace Main::Samples
