/*
 * Looks up a level in a table of values, wrapping or clamping the index first. Clones point at the
 * same table, so a change through one shows in all.
 */
#include "engine/balance/CustomBalance.h"

#include <algorithm>
#include <stdexcept>
#include <string>

#include "engine/exceptions/ArgumentOutOfRangeException.h"
#include "runtime/assets/FieldVisitor.h"

namespace Engine {

CustomBalance::CustomBalance() : Values(std::make_shared<std::vector<float>>()) {}

float CustomBalance::GetValue(int level) {
    int length = static_cast<int>(Values->size());
    // Checked before test mode, so an empty table throws even when TestValue would be returned.
    if (length == 0)
        throw Exceptions::ArgumentOutOfRangeException::ForParameter(
            "The Values.Length == 0, Add number please!...");
    if (IsTestMode) return TestValue;
    switch (type) {
        case IterativeType::Loop:
            // With four values, level 5 reads index 1. A negative remainder is raised to index 0
            // by the clamp below.
            level = level % length;
            break;
        case IterativeType::Clamp:
            break;
        default:
            throw std::runtime_error("The type " + std::to_string(static_cast<int>(type)) + " undefined!...");
    }
    return (*Values)[static_cast<size_t>(std::clamp(level, 0, length - 1))];
}

std::shared_ptr<BalanceInfo> CustomBalance::Clone() const {
    auto clone = std::make_shared<CustomBalance>();
    CopyBaseTo(*clone);
    clone->type = type;
    clone->Values = Values;
    return clone;
}

void CustomBalance::VisitFields(runtime::FieldVisitor& v) {
    BalanceInfo::VisitFields(v);
    v.Visit("iterativeType", type);
    // Fills the existing table in place, so clones sharing it see the new values.
    v.Visit("Values", *Values);
}

}  // namespace Engine
