#pragma once

#include "runtime/components/Component.h"

// Which colliders take the player's taps in this scene: the level's movable objects (rope
// anchors, boxes, end points) stand on their own layer, and a tap passes through everything else
// (an enemy or the runner standing in front of an anchor, the ground) to them.
class TapLayers : public runtime::Component {
public:
    void Awake() override;
    void VisitFields(runtime::FieldVisitor& v) override;

    // Layer mask of the colliders that take taps (layer 8 by default).
    int _layers = 1 << 8;
};
