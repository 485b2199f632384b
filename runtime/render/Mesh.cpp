/*
 * Finds the box around a mesh's vertices, starting from the first vertex so that no artificial
 * extreme can remain.
 */
#include "runtime/render/Mesh.h"

#include <glm/common.hpp>

namespace runtime {

void Mesh::Bounds(glm::vec3& min, glm::vec3& max) const {
    if (positions.empty()) {
        min = max = glm::vec3(0.f);
        return;
    }
    min = max = positions[0];
    for (const glm::vec3& p : positions) {
        min = glm::min(min, p);
        max = glm::max(max, p);
    }
}

}  // namespace runtime
