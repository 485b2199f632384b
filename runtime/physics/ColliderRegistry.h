#pragma once

#include <vector>

#include "runtime/scene/Object.h"

namespace runtime {

class Collider;
class GameObject;

// Numbers the colliders of the physics world so that compact reports (rope contacts) can name
// them: an index stays with its collider while it is registered and is reused afterwards.
class ColliderRegistry {
public:
    // Gives a collider an index (its existing one when already registered).
    int Add(Collider& collider);
    // Frees a collider's index.
    void Remove(Collider& collider);
    // The live collider at an index, or null (out of range, freed or destroyed).
    Collider* Get(int index) const;
    // The game object of the collider at an index, or null.
    GameObject* GetGameObject(int index) const;
    // Number of slots, used and free.
    int Capacity() const { return static_cast<int>(m_Slots.size()); }
    // The registry of the current engine's physics world, or null.
    static ColliderRegistry* Current();

private:
    std::vector<Ref<Collider>> m_Slots;
    std::vector<int> m_Free;
};

}  // namespace runtime
