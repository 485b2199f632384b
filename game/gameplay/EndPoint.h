#pragma once

#include <glm/vec3.hpp>

#include "game/common/ActionList.h"
#include "runtime/components/Component.h"

// A box target: a tap sends every selected box to it.
class EndPoint : public runtime::Component {
public:
    // Raises OnActivate with this end point's position when it has listeners.
    void OnTap() override;

    // Sends the selected boxes to a point.
    static inline Main::ActionList<glm::vec3> OnActivate;
};
