#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/data/FieldKey.h"
#include "engine/di/IAwake.h"
#include "engine/di/IDependency.h"
#include "engine/upgrade/IUpgradable.h"
#include "engine/upgrade/UpgradeData.h"
#include "runtime/scene/Object.h"

namespace Engine {

// An upgrade service over its asset; registered under IUpgradable as one of many.
class UpgradeObject : public runtime::Object,
                      public IUpgradable,
                      public virtual IAwake,
                      public DI::IDependency {
public:
    // An upgrade of an asset (the composition root's lists set both from a file).
    explicit UpgradeObject(std::string name = "", std::shared_ptr<Engine::UpgradeData> data = nullptr)
        : _name(std::move(name)), m_UpgradeData(std::move(data)) {}

    Event<IUpgraded>& OnUpgraded() override { return m_OnUpgraded; }
    int Level() override;
    const std::string& Name() const override { return _name; }
    int CountUpgrades() const override;
    int CountBalances() const override;
    std::shared_ptr<UpgradeInfo> GetCurrentUpgradeInfo() override;
    std::shared_ptr<UpgradeInfo> GetUpgradeInfo(int index) override;
    std::shared_ptr<BalanceInfo> GetBalanceInfo(int index) override;
    std::shared_ptr<BalanceInfo> GetBalanceInfo(const std::string& name) override;
    void MakeUpgrade() override;
    // Takes the asset's saved level and arrays (shared, not copied).
    void Wake() override;
    // Registers under IUpgradable as one of many.
    void Inject() override;

    void VisitFields(runtime::FieldVisitor& v) override;

private:
    Data::FieldKey<int>& LevelField();

    Event<IUpgraded> m_OnUpgraded;
    std::string _name;
    std::shared_ptr<Engine::UpgradeData> m_UpgradeData;
    Data::FieldKey<int>* _level = nullptr;
    std::vector<std::shared_ptr<UpgradeInfo>>* _upgradeInfo = nullptr;
    std::vector<std::shared_ptr<BalanceInfo>>* _balanceInfo = nullptr;
};

}  // namespace Engine
