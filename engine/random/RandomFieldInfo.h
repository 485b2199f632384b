#pragma once

#include "runtime/assets/Serializable.h"

namespace Engine::Random {

// An integer range [min, max) to draw from.
struct RandomFieldInfo : public runtime::Serializable {
    RandomFieldInfo() = default;
    RandomFieldInfo(int low, int high) : min(low), max(high) {}

    // An integer draw in [min, max); min when the range is empty.
    int GetRandomValue() const;
    void VisitFields(runtime::FieldVisitor& v) override;

    int min = 0;
    int max = 0;
};

}  // namespace Engine::Random
