/*
 * Gives physics tests an engine with a physics system and short helpers to build scenes from code.
 * Object puts what it makes into a list of roots, Box and Body add components to it, and Load
 * hands the list to the engine, so the scene has to be built before Load. Frames then steps it,
 * and a recorder on an object keeps the callbacks it got in the order they came.
 */
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "runtime/physics/BoxCollider.h"
#include "runtime/physics/CapsuleCollider.h"
#include "runtime/physics/Collider.h"
#include "runtime/physics/PhysicsSettings.h"
#include "runtime/physics/PhysicsSystem.h"
#include "runtime/physics/Rigidbody.h"
#include "runtime/physics/SphereCollider.h"
#include "runtime/scene/GameObject.h"
#include "tests/support/TestEngine.h"

namespace physics_test {

// Records the trigger and contact callbacks its object receives, as "enter:Other" lines.
class ContactRecorder : public runtime::Component {
public:
    void OnTriggerEnter(runtime::Collider& other) override { log.push_back("enter:" + other.GetGameObject().GetName()); }
    void OnTriggerExit(runtime::Collider& other) override { log.push_back("exit:" + other.GetGameObject().GetName()); }
    void OnCollisionEnter(runtime::Collider& other) override {
        log.push_back("hit:" + other.GetGameObject().GetName());
    }
    void OnCollisionExit(runtime::Collider& other) override { log.push_back("left:" + other.GetGameObject().GetName()); }
    // Compares whole lines, so the prefix and the object's name must both match, as in
    // "hit:Pusher".
    int Count(const std::string& line) const { return static_cast<int>(std::count(log.begin(), log.end(), line)); }
    std::vector<std::string> log;
};

// A headless engine with physics and helpers that build scene objects in code.
class PhysicsFixture : public ::testing::Test {
protected:
    // Added here so that the system is in place before a test loads its scene.
    PhysicsFixture() { engine.Get().AddSubsystem(std::make_shared<runtime::PhysicsSystem>()); }

    runtime::PhysicsSystem& Physics() { return *engine.Get().GetSubsystem<runtime::PhysicsSystem>(); }

    std::shared_ptr<runtime::GameObject> Object(const std::string& name, const glm::vec3& position, int layer = 0) {
        auto object = runtime::GameObject::Create(name);
        object->GetTransform().SetPosition(position);
        object->SetLayer(layer);
        // Objects made without this helper reach the scene through a parent that is in the list.
        roots.push_back(object);
        return object;
    }
    runtime::BoxCollider* Box(runtime::GameObject& object, const glm::vec3& size, bool trigger = false) {
        auto box = object.AddComponent<runtime::BoxCollider>();
        box->SetSize(size);
        box->SetTrigger(trigger);
        // A plain pointer for the test to use; the component belongs to its object and goes with
        // it.
        return box.get();
    }
    // The defaults give a falling body of mass 1. Without this call a collider is static.
    runtime::Rigidbody* Body(runtime::GameObject& object, bool kinematic = false, bool gravity = true, float mass = 1.f) {
        auto body = object.AddComponent<runtime::Rigidbody>();
        body->SetKinematic(kinematic);
        body->SetUseGravity(gravity);
        body->SetMass(mass);
        return body.get();
    }
    // A static ground slab whose top is at y = 0.
    std::shared_ptr<runtime::GameObject> Ground() {
        auto ground = Object("Ground", {0.f, -0.5f, 0.f});
        Box(*ground, {100.f, 1.f, 100.f});
        return ground;
    }
    void Load() { engine.Load(roots); }
    void Frames(int count) { engine.Frames(count); }

    // Declared ahead of the roots, so it is destroyed after them.
    testing_support::TestEngine engine;
    std::vector<std::shared_ptr<runtime::GameObject>> roots;
};

}  // namespace physics_test
