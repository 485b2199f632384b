#pragma once

#include "runtime/render/MeshRenderer.h"

namespace runtime {

// Draws the rope on its object as a tube through the rope's particles, rebuilt every frame.
class RopeRenderer : public MeshRenderer {
public:
    void VisitFields(FieldVisitor& v) override;
    void Awake() override;
    void LateUpdate() override;

    // Tube radius; 0 uses the rope's particle radius.
    void SetRadius(float radius) { _radius = radius; }

private:
    float _radius = 0.f;
    int _sides = 8;
};

}  // namespace runtime
