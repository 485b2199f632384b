#pragma once

#include "runtime/assets/Serializable.h"

namespace Engine {

// One key of a key-framed curve: a point and the slopes into and out of it.
struct Keyframe : public runtime::Serializable {
    Keyframe() = default;
    Keyframe(float t, float v, float in, float out) : time(t), value(v), inTangent(in), outTangent(out) {}

    float time = 0.f;
    float value = 0.f;
    float inTangent = 0.f;
    float outTangent = 0.f;

    void VisitFields(runtime::FieldVisitor& v) override;
};

}  // namespace Engine
