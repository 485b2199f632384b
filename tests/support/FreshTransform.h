/*
 * Recomputes an object's world placement by walking up its parents, and compares it with what the
 * transform reports. The three recursive helpers use local values only, so a stale cached value
 * shows up as a difference.
 */
#pragma once

#include <gtest/gtest.h>

#include <cmath>
#include <glm/gtc/matrix_transform.hpp>
#include <string>

#include "runtime/scene/GameObject.h"

namespace testing_support {

// The world placement of an object computed from the local values alone, without any cache.
inline glm::mat4 FromScratch(const runtime::GameObject& object) {
    const runtime::Transform& t = object.GetTransform();
    // Applied from right to left: scale, then rotation, then translation.
    glm::mat4 local = glm::translate(glm::mat4(1.f), t.GetLocalPosition()) * glm::mat4_cast(t.GetLocalRotation()) *
                      glm::scale(glm::mat4(1.f), t.GetLocalScale());
    return object.GetParent() ? FromScratch(*object.GetParent()) * local : local;
}

inline glm::quat RotationFromScratch(const runtime::GameObject& object) {
    glm::quat local = object.GetTransform().GetLocalRotation();
    return object.GetParent() ? glm::normalize(RotationFromScratch(*object.GetParent()) * local) : local;
}

inline glm::vec3 ScaleFromScratch(const runtime::GameObject& object) {
    glm::vec3 local = object.GetTransform().GetLocalScale();
    // Multiplies axis by axis and leaves rotations out, as the lossy scale is expected to.
    return object.GetParent() ? ScaleFromScratch(*object.GetParent()) * local : local;
}

// Every world read of the object agrees with the uncached placement.
inline void ExpectFresh(const runtime::GameObject& object, const std::string& what) {
    SCOPED_TRACE(what + ", object " + object.GetName());
    const runtime::Transform& t = object.GetTransform();
    glm::mat4 world = FromScratch(object);
    for (int c = 0; c < 4; ++c)
        for (int r = 0; r < 4; ++r) EXPECT_NEAR(t.LocalToWorldMatrix()[c][r], world[c][r], 1e-4f);
    glm::vec3 position(world[3]);
    glm::vec3 read = t.GetPosition();
    for (int i = 0; i < 3; ++i) EXPECT_NEAR(read[i], position[i], 1e-4f);
    // A quaternion and its negative stand for the same rotation, so the dot product may be 1 or
    // -1.
    EXPECT_NEAR(std::abs(glm::dot(t.GetRotation(), RotationFromScratch(object))), 1.f, 1e-5f);
    glm::vec3 scale = t.GetLossyScale();
    for (int i = 0; i < 3; ++i) EXPECT_NEAR(scale[i], ScaleFromScratch(object)[i], 1e-5f);
    // The object's own world position must come back as the local origin.
    glm::vec3 back = t.InverseTransformPoint(position);
    for (int i = 0; i < 3; ++i) EXPECT_NEAR(back[i], 0.f, 1e-3f);
}

}  // namespace testing_support
