#pragma once

#include <array>
#include <cstdint>
#include <glm/vec3.hpp>
#include <vector>

#include "runtime/assets/Asset.h"

namespace runtime {

// Two layers that do not collide with each other.
struct LayerPair : Serializable {
    int a = 0;
    int b = 0;
    // Fields: a, b.
    void VisitFields(FieldVisitor& visitor) override;
};

// The project's physics settings (resource "PhysicsSettings"): gravity and the layer collision
// matrix. Every pair of layers collides unless listed in ignoredLayerPairs.
class PhysicsSettings : public Asset {
public:
    PhysicsSettings();

    // World gravity.
    const glm::vec3& GetGravity() const { return _gravity; }
    // Sets the gravity (the world takes it through PhysicsSystem::SetGravity).
    void SetGravity(const glm::vec3& gravity) { _gravity = gravity; }
    // True when colliders on the two layers (0-31) collide; layers outside that range never do.
    bool LayersCollide(int a, int b) const;
    // Sets whether the two layers collide.
    void SetLayersCollide(int a, int b, bool collide);
    // The layers that collide with a layer, as a bit mask.
    uint32_t CollisionMask(int layer) const;

    // Fields: gravity, ignoredLayerPairs.
    void VisitFields(FieldVisitor& visitor) override;
    // Builds the layer matrix from the loaded pairs.
    void OnLoaded() override;

private:
    void Rebuild();

    glm::vec3 _gravity{0.f, -9.81f, 0.f};
    std::vector<LayerPair> _ignoredLayerPairs;
    std::array<uint32_t, 32> m_Masks{};
};

}  // namespace runtime
