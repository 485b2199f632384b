#pragma once

#include <memory>
#include <vector>

#include "engine/balance/BalanceInfo.h"

namespace Engine {

// A table of values by level, clamped at its ends or repeated.
class CustomBalance : public BalanceInfo {
public:
    // What levels beyond the table do.
    enum class IterativeType { Clamp = 0, Loop = 1 };

    CustomBalance();
    float GetValue(int level) override;
    std::shared_ptr<BalanceInfo> Clone() const override;
    void VisitFields(runtime::FieldVisitor& v) override;

    // The file's "iterativeType" ("type" names the asset type there).
    IterativeType type = IterativeType::Clamp;
    // Shared with clones.
    std::shared_ptr<std::vector<float>> Values;
};

}  // namespace Engine
