#pragma once

#include "engine/data/FieldKey.h"
#include "engine/di/IAsset.h"
#include "runtime/assets/Asset.h"

namespace Engine {

// Data asset holding the saved balance.
class MoneyInfo : public runtime::Asset, public virtual IAsset {
public:
    // The saved balance under "totalMoney"; its default is the balance at first launch.
    Data::FieldKey<int> totalCoins;
    // The starting balance ResetMoneyData bakes into totalCoins.
    int initCoins = 0;

    void VisitFields(runtime::FieldVisitor& v) override;
};

}  // namespace Engine
