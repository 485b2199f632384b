#pragma once

#include <string>

#include "runtime/components/Component.h"

namespace Engine {

// Shows the smoothed frame time and rate as the first debug label.
class FPSDisplay : public runtime::Component {
public:
    void Update() override;
    void OnGUI() override;
    // The label text for the current average.
    std::string Text() const;

    // The smoothed unscaled frame time in seconds.
    float deltaTime = 0.f;
};

}  // namespace Engine
