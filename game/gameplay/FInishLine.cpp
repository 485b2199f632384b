/*
 * Reports the level as completed and then switches the cameras when an object on the runner's
 * layer enters the trigger. The two services are looked up separately, so a missing one does not
 * hold back the other.
 */
#include "game/gameplay/FInishLine.h"

#include "engine/camera/CamerasController.h"
#include "engine/core/IMakeCompleted.h"
#include "engine/di/DIContainer.h"
#include "game/gameplay/Player.h"
#include "runtime/physics/Collider.h"
#include "runtime/scene/GameObject.h"

using Engine::DI::DIContainer;

void FInishLine::OnTriggerEnter(runtime::Collider& other) {
    if (other.GetGameObject().GetLayer() != Player::kLayer) return;
    if (auto completer = DIContainer::AsSingle<Engine::IMakeCompleted>()) completer->MakeCompleted();
    if (auto cameras = DIContainer::AsSingle<Engine::CamerasController>()) cameras->OnWin();
}
