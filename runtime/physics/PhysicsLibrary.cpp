/*
 * Binds each physics type to the name by which the type registry knows it.
 */
#include "runtime/physics/PhysicsLibrary.h"

#include "runtime/assets/TypeRegistry.h"
#include "runtime/physics/BoxCollider.h"
#include "runtime/physics/CapsuleCollider.h"
#include "runtime/physics/CharacterController.h"
#include "runtime/physics/CharacterJoint.h"
#include "runtime/physics/MeshCollider.h"
#include "runtime/physics/PhysicsSettings.h"
#include "runtime/physics/Rigidbody.h"
#include "runtime/physics/SphereCollider.h"

namespace runtime {

// Runs whenever PhysicsSystem loads the project settings, so it can be called more than once in a
// process.
void RegisterPhysicsLibrary() {
    TypeRegistry& registry = TypeRegistry::Get();
    // The names are separate strings, so renaming a class in code need not change the name used in
    // data.
    registry.Register<Rigidbody>("Rigidbody");
    registry.Register<BoxCollider>("BoxCollider");
    registry.Register<SphereCollider>("SphereCollider");
    registry.Register<CapsuleCollider>("CapsuleCollider");
    registry.Register<MeshCollider>("MeshCollider");
    registry.Register<CharacterController>("CharacterController");
    registry.Register<CharacterJoint>("CharacterJoint");
    registry.Register<PhysicsSettings>("PhysicsSettings");
}

}  // namespace runtime
