#pragma once

#include <vector>

#include "runtime/scene/Object.h"

namespace runtime {

class Collider;
class GameObject;

// Numbers the colliders of the physics world so that compact reports (rope contacts) can name
// them: an index stays with its collider while it is registered, and until the next physics step
// after that, so that a report's later entries still resolve when an earlier one switched the
// collider off. Only then is the index reused.
class ColliderRegistry {
public:
    // Gives a collider an index (its existing one when already registered).
    int Add(Collider& collider);
    // Releases a collider's index; it is reused from the next Recycle on.
    void Remove(Collider& collider);
    // Makes released indices free for reuse (the physics world calls it at each step).
    void Recycle();
    // The live collider at an index, or null (out of range, recycled or destroyed).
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
    std::vector<int> m_Released;
};

}  // namespace runtime
