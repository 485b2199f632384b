/*
 * Turns a tap into a broadcast of this object's position through the static list.
 */
#include "game/gameplay/EndPoint.h"

#include "runtime/scene/GameObject.h"

void EndPoint::OnTap() {
    if (!OnActivate.Empty()) OnActivate.Invoke(GetTransform().GetPosition());
}
