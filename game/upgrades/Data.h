#pragma once

#include "runtime/assets/Serializable.h"

namespace upgrades {

// The saved head record, stored as a whole.
struct Data : public runtime::Serializable {
    Data() = default;
    Data(int size, int range) : headSize(size), headRange(range) {}

    int headSize = 0;
    int headRange = 0;

    bool operator==(const Data& other) const {
        return headSize == other.headSize && headRange == other.headRange;
    }
    void VisitFields(runtime::FieldVisitor& v) override;
};

}  // namespace upgrades
