#pragma once

#include <memory>
#include <string>

#include "engine/balance/BalanceInfo.h"
#include "engine/di/IAsset.h"
#include "engine/events/Event.h"
#include "engine/upgrade/IUpgraded.h"
#include "engine/upgrade/UpgradeInfo.h"

namespace Engine {

// A saved, level-based upgrade with stages and named curves.
class IUpgradable : public virtual IAsset {
public:
    // The level-change channel.
    virtual Event<IUpgraded>& OnUpgraded() = 0;
    // The saved level.
    virtual int Level() = 0;
    // The name consumers look for.
    virtual const std::string& Name() const = 0;
    virtual int CountUpgrades() const = 0;
    virtual int CountBalances() const = 0;
    // The last stage whose StartLevel is at most the level.
    virtual std::shared_ptr<UpgradeInfo> GetCurrentUpgradeInfo() = 0;
    // The stage at an index.
    virtual std::shared_ptr<UpgradeInfo> GetUpgradeInfo(int index) = 0;
    // A fresh clone of the curve at an index.
    virtual std::shared_ptr<BalanceInfo> GetBalanceInfo(int index) = 0;
    // A fresh clone of the first curve of that name (case-sensitive), or null.
    virtual std::shared_ptr<BalanceInfo> GetBalanceInfo(const std::string& name) = 0;
    // Raises the saved level by one and tells the subscribers.
    virtual void MakeUpgrade() = 0;
};

}  // namespace Engine
