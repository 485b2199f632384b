#pragma once

#include <glm/vec3.hpp>

namespace runtime::navconvert {

// Copies a vector into a Detour/Recast float triple.
inline void ToDetour(const glm::vec3& v, float* out) {
    out[0] = v.x;
    out[1] = v.y;
    out[2] = v.z;
}
// A Detour/Recast float triple as a vector.
inline glm::vec3 FromDetour(const float* v) { return glm::vec3(v[0], v[1], v[2]); }

}  // namespace runtime::navconvert
