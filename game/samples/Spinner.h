#pragma once

#include "runtime/components/Component.h"
#include "runtime/scene/Object.h"

namespace runtime {
class GameObject;
}

namespace Main::Samples {

// The guide's first 3D component: turns its object every frame, lifts it on the fixed step, and a
// tap on its collider shows or hides a marker object.
class Spinner : public runtime::Component {
public:
    // Turns by _degreesPerSecond over the frame's time.
    void Update() override;
    // Rises by _risePerStep on each fixed step until _maxHeight.
    void FixedUpdate() override;
    // Shows the marker when hidden, hides it when shown.
    void OnTap() override;
    // Taps received so far.
    int taps() const { return m_Taps; }

    void VisitFields(runtime::FieldVisitor& v) override;

    // Turn speed around the vertical axis.
    float _degreesPerSecond = 90.f;
    // Height gained per fixed step (1/50 s by default).
    float _risePerStep = 0.01f;
    // Highest point of the object.
    float _maxHeight = 1.f;
    // The object a tap shows or hides.
    runtime::Ref<runtime::GameObject> _marker;

private:
    int m_Taps = 0;
};

}  // namespace Main::Samples
