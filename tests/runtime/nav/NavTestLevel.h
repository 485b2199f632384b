/*
 * Builds the pieces of a navigation test scene in code: box colliders to walk on or around, and
 * agents to do the walking. The objects are just returned, so the caller has to keep them and load
 * them into an engine.
 */
#pragma once

#include <memory>
#include <vector>

#include "runtime/nav/NavMeshAgent.h"
#include "runtime/nav/NavMeshSurface.h"
#include "runtime/physics/BoxCollider.h"
#include "runtime/scene/GameObject.h"

namespace navtest {

// A static box collider: floors, walls and blocks of a test level.
inline std::shared_ptr<runtime::GameObject> Block(const char* name, glm::vec3 center, glm::vec3 size) {
    auto object = runtime::GameObject::Create(name);
    object->GetTransform().SetPosition(center);
    object->AddComponent<runtime::BoxCollider>()->SetSize(size);
    return object;
}

// An agent standing at a point.
inline std::shared_ptr<runtime::GameObject> Walker(const char* name, glm::vec3 at, float speed = 4.f) {
    auto object = runtime::GameObject::Create(name);
    object->GetTransform().SetPosition(at);
    auto agent = object->AddComponent<runtime::NavMeshAgent>();
    agent->_speed = speed;
    agent->_acceleration = 40.f;
    return object;
}

// The lookup's result is dereferenced unchecked, so the object must carry an agent, as one from
// Walker does.
inline runtime::NavMeshAgent& AgentOf(const std::shared_ptr<runtime::GameObject>& object) {
    return *object->GetComponent<runtime::NavMeshAgent>();
}

}  // namespace navtest
