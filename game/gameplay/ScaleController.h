#pragma once

#include <glm/vec3.hpp>
#include <vector>

#include "runtime/components/Component.h"
#include "runtime/scene/Object.h"

namespace runtime {
class CharacterJoint;
}

// Records the anchors of a set of character joints for scaling; scaling itself is not done.
class ScaleController : public runtime::Component {
public:
    // Records each joint's anchor and connected anchor.
    void OnEnable() override;
    // Keeps nothing: scaling jointed bodies is not supported.
    void SetScale(float value);
    // Does nothing: scaling jointed bodies is not supported.
    void ApplyScale();

    // The recorded anchors, in joint order.
    const std::vector<glm::vec3>& anchors() const { return m_Anchors; }
    const std::vector<glm::vec3>& connectedAnchors() const { return m_ConnectedAnchors; }

    void VisitFields(runtime::FieldVisitor& v) override;

private:
    float _scaleCoefficient = 1.f;
    std::vector<runtime::Ref<runtime::CharacterJoint>> _joints;
    std::vector<glm::vec3> m_Anchors;
    std::vector<glm::vec3> m_ConnectedAnchors;
};
