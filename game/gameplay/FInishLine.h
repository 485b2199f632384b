#pragma once

#include "runtime/components/Component.h"

// The trigger volume that completes the level when a layer-9 collider enters it.
class FInishLine : public runtime::Component {
public:
    // Completes the level and switches to the win view for layer-9 colliders; ignores the rest.
    void OnTriggerEnter(runtime::Collider& other) override;
};
