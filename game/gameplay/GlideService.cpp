/*
 * Holds the moved object and its tween for the derived services. The transform is looked up
 * through the object reference at each use, and a derived StartTween must set _tween before
 * calling the base one.
 */
#include "game/gameplay/GlideService.h"

#include "runtime/scene/GameObject.h"
#include "runtime/tween/Tween.h"

GlideService::GlideService(runtime::Transform& objectToMove, float duration)
    : _objectToMove(runtime::Ref<runtime::GameObject>::FromRaw(&objectToMove.GetGameObject())), _duration(duration) {}

runtime::Transform* GlideService::objectToMove() const {
    runtime::GameObject* object = _objectToMove.Get();
    return object ? &object->GetTransform() : nullptr;
}

void GlideService::StartTween() {
    if (_tween) _tween->SetAutoKill(true);
}

void GlideService::StopTween() {
    if (_tween) _tween->Kill(false);
}
