/*
 * Cycles slot numbers through three states: Add takes one from m_Free or grows m_Slots, Remove
 * parks it in m_Released, and Recycle empties the slot and returns it to m_Free.
 */
#include "runtime/physics/ColliderRegistry.h"

#include "runtime/physics/Collider.h"
#include "runtime/physics/PhysicsSystem.h"
#include "runtime/scene/GameObject.h"

namespace runtime {

int ColliderRegistry::Add(Collider& collider) {
    // The stored index counts only if its slot points back at this collider, so a repeated Add
    // takes no second slot.
    if (collider.m_RegistryIndex >= 0 && collider.m_RegistryIndex < Capacity() &&
        m_Slots[collider.m_RegistryIndex].Get() == &collider)
        return collider.m_RegistryIndex;
    int index;
    if (!m_Free.empty()) {
        index = m_Free.back();
        m_Free.pop_back();
    } else {
        index = Capacity();
        m_Slots.emplace_back();
    }
    m_Slots[index] = Ref<Collider>::FromRaw(&collider);
    collider.m_RegistryIndex = index;
    return index;
}

void ColliderRegistry::Remove(Collider& collider) {
    int index = collider.m_RegistryIndex;
    // Clearing the index first makes a second Remove harmless; queuing it twice would later give
    // one slot to two colliders.
    collider.m_RegistryIndex = -1;
    if (index < 0 || index >= Capacity()) return;
    m_Released.push_back(index);
}

void ColliderRegistry::Recycle() {
    for (int index : m_Released) {
        m_Slots[index].Reset();
        m_Free.push_back(index);
    }
    m_Released.clear();
}

Collider* ColliderRegistry::Get(int index) const {
    if (index < 0 || index >= Capacity()) return nullptr;
    return m_Slots[index].Get();
}

GameObject* ColliderRegistry::GetGameObject(int index) const {
    Collider* collider = Get(index);
    return collider ? &collider->GetGameObject() : nullptr;
}

ColliderRegistry* ColliderRegistry::Current() {
    PhysicsSystem* physics = PhysicsSystem::Current();
    return physics ? &physics->Colliders() : nullptr;
}

}  // namespace runtime
