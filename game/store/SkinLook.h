#pragma once

#include <glm/vec4.hpp>

#include "runtime/assets/Serializable.h"

namespace Main::Store {

// The colours a skin gives the runner's body parts.
struct SkinLook : runtime::Serializable {
    glm::vec4 head{0.96f, 0.80f, 0.66f, 1.f};
    glm::vec4 body{0.2f, 0.45f, 0.95f, 1.f};
    glm::vec4 arms{0.2f, 0.45f, 0.95f, 1.f};
    glm::vec4 legs{0.15f, 0.2f, 0.35f, 1.f};

    void VisitFields(runtime::FieldVisitor& v) override;
};

}  // namespace Main::Store
