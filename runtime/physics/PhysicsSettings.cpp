/*
 * Holds the layer matrix as one 32-bit mask per layer, with bit b of m_Masks[a] set while a and b
 * collide. SetLayersCollide edits only the masks, and Rebuild recreates them from the ignored
 * pairs.
 */
#include "runtime/physics/PhysicsSettings.h"

#include "runtime/assets/FieldVisitor.h"

namespace runtime {

void LayerPair::VisitFields(FieldVisitor& v) {
    v.Visit("a", a);
    v.Visit("b", b);
}

PhysicsSettings::PhysicsSettings() { Rebuild(); }

bool PhysicsSettings::LayersCollide(int a, int b) const {
    // The range check protects both the array index and the shift.
    if (a < 0 || a > 31 || b < 0 || b > 31) return false;
    return (m_Masks[a] & (1u << b)) != 0;
}

void PhysicsSettings::SetLayersCollide(int a, int b, bool collide) {
    if (a < 0 || a > 31 || b < 0 || b > 31) return;
    if (collide) {
        // Both directions are written together, which keeps the matrix symmetric.
        m_Masks[a] |= 1u << b;
        m_Masks[b] |= 1u << a;
    } else {
        m_Masks[a] &= ~(1u << b);
        m_Masks[b] &= ~(1u << a);
    }
}

uint32_t PhysicsSettings::CollisionMask(int layer) const {
    return layer < 0 || layer > 31 ? 0u : m_Masks[layer];
}

void PhysicsSettings::Rebuild() {
    // Starts with all layers colliding; a pair (3,5) then clears bit 5 of mask 3 and bit 3 of mask
    // 5.
    m_Masks.fill(~0u);
    for (const LayerPair& pair : _ignoredLayerPairs) SetLayersCollide(pair.a, pair.b, false);
}

void PhysicsSettings::VisitFields(FieldVisitor& v) {
    Asset::VisitFields(v);
    v.Visit("gravity", _gravity);
    v.Visit("ignoredLayerPairs", _ignoredLayerPairs);
    if (v.IsReading()) Rebuild();
}

void PhysicsSettings::OnLoaded() { Rebuild(); }

}  // namespace runtime
