#pragma once

#include <glm/vec3.hpp>
#include <string>

#include "runtime/components/Component.h"

namespace Main::Samples {

// Marks an object (with a collider) that the ground dragger may pick up; remembers where the
// scene put it.
class Draggable : public runtime::Component {
public:
    // Records the starting position.
    void Awake() override;
    // Puts the object back where the scene put it.
    void ResetPosition();
    // The position the scene gave the object.
    const glm::vec3& startPosition() const { return m_Start; }

    void VisitFields(runtime::FieldVisitor& v) override;

    // The name shown while it is dragged.
    std::string _label = "Box";

private:
    glm::vec3 m_Start{0.f};
};

}  // namespace Main::Samples
