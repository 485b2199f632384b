/*
 * Computes gesture offsets from the live mouse position, so a stored copy gives new results as the
 * pointer moves, while its two saved points stay fixed.
 */
#include "engine/input/InputInfo.h"

#include <glm/geometric.hpp>

#include "runtime/input/Input.h"

namespace Engine {

glm::vec3 InputInfo::currentPosition() const {
    glm::vec2 p = runtime::Input::MousePosition();
    return {p.x, p.y, 0.f};
}

glm::vec3 InputInfo::daltaDrag() const { return currentPosition() - initPoint; }

float InputInfo::lengthDrag() const { return glm::length(currentPosition() - initPoint); }

glm::vec3 InputInfo::lastDaltaDrag() const { return currentPosition() - lastPosition; }

}  // namespace Engine
