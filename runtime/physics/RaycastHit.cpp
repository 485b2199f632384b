/*
 * Looks up the hit collider's object and body at call time, so the collider must still be live.
 */
#include "runtime/physics/RaycastHit.h"

#include "runtime/physics/Collider.h"
#include "runtime/scene/GameObject.h"

namespace runtime {

GameObject* RaycastHit::GetGameObject() const { return collider ? &collider->GetGameObject() : nullptr; }

Rigidbody* RaycastHit::GetRigidbody() const { return collider ? collider->AttachedRigidbody() : nullptr; }

}  // namespace runtime
