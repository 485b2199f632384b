#pragma once

#include <memory>
#include <string>

#include "engine/balance/IBalanceInfo.h"
#include "runtime/assets/Asset.h"

namespace Engine {

// Base of the balance curve assets; a clone shares the source's arrays and curve.
class BalanceInfo : public runtime::Asset, public IBalanceInfo {
public:
    const std::string& Name() const override { return _name; }
    float GetValue(int level) override = 0;
    // A member-wise copy; arrays and curves stay shared with this asset.
    virtual std::shared_ptr<BalanceInfo> Clone() const = 0;

    void VisitFields(runtime::FieldVisitor& v) override;

    // When set, every curve returns TestValue.
    bool IsTestMode = false;
    float TestValue = 0.f;

protected:
    // Copies the common fields into a clone.
    void CopyBaseTo(BalanceInfo& clone) const;

    std::string _name = "Undefined";
};

}  // namespace Engine
