#pragma once

#include "runtime/components/Component.h"
#include "runtime/scene/Object.h"

namespace runtime {
class Canvas;
}

// How the player's taps reach the level in this scene. A tap selects the level object whose
// finger-sized screen area holds it (TapTargets); elsewhere it goes to the collider under it on
// the tap layers: the level's movable objects stand on their own layer, and a tap passes through
// everything else (an enemy or the runner standing in front of an anchor, the ground) to them.
class TapLayers : public runtime::Component {
public:
    // Sets the tap layers and the finger-sized picking on the event system.
    void Awake() override;
    void VisitFields(runtime::FieldVisitor& v) override;

    // The smallest tap area across, in screen pixels: the minimum in canvas units, scaled.
    float MinimumSize() const;

    // Layer mask of the colliders that take taps (layer 8 by default).
    int _layers = 1 << 8;
    // The canvas whose units the minimum size is in.
    runtime::Ref<runtime::Canvas> _canvas;
    // The smallest tap area across, in canvas units (64 on the 1080-wide reference screen).
    float _minimumSize = 64.f;
};
