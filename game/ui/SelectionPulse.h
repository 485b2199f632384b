#pragma once

#include <glm/vec3.hpp>

#include "runtime/components/Component.h"
#include "runtime/scene/Object.h"

class ControllBox;
class RopeObstacle;

namespace Main::UI {

// Makes its object swell and shrink while the rope obstacle or box above it is selected, so the
// selection shows on any ground; back to its own scale once deselected.
class SelectionPulse : public runtime::Component {
public:
    // Finds the rope obstacle or box it belongs to and keeps its own scale.
    void Awake() override;
    // Pulses while selected (on game time: a paused game holds it).
    void LateUpdate() override;
    // Back to its own scale when switched off (a mark hidden as the selection ends).
    void OnDisable() override;

    void VisitFields(runtime::FieldVisitor& v) override;

    // Largest swell as a fraction of the object's scale, and pulses a second.
    float _amplitude = 0.15f;
    float _frequency = 2.5f;

private:
    bool Selected() const;
    void Rest();

    runtime::Ref<RopeObstacle> m_Rope;
    runtime::Ref<ControllBox> m_Box;
    glm::vec3 m_BaseScale{1.f};
    float m_Time = 0.f;
    bool m_Pulsing = false;
};

}  // namespace Main::UI
