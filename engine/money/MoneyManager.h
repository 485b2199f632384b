#pragma once

#include <memory>

#include "engine/data/FieldKey.h"
#include "engine/di/IAwake.h"
#include "engine/di/IDependency.h"
#include "engine/events/Event.h"
#include "engine/money/IMoneyManager.h"
#include "engine/money/MoneyInfo.h"
#include "runtime/scene/Object.h"

namespace Engine {

// The coin balance service: a saved total with add and remove and a change channel. Registered
// as the single IMoneyManager.
class MoneyManager : public runtime::Object,
                     public virtual IAwake,
                     public IMoneyManager,
                     public DI::IDependency {
public:
    // A manager of an asset (the composition root's lists set it from a file).
    explicit MoneyManager(std::shared_ptr<MoneyInfo> info = nullptr) : m_MoneyInfo(std::move(info)) {}

    // Takes the asset's saved field (shared, not copied).
    void Wake() override;
    int totalCoins() override;
    Event<IMoneyUpdated>& OnMoneyUpdated() override { return m_OnMoneyUpdated; }
    // Refuses amounts <= 0 and a total that would pass the 32-bit range.
    bool AddMoney(int amount) override;
    bool RemoveMoney(int amount) override;
    // Registers as the single IMoneyManager.
    void Inject() override;

    void VisitFields(runtime::FieldVisitor& v) override;

private:
    Data::FieldKey<int>& Field();
    void Notify(int amount, OperationType operation);

    Event<IMoneyUpdated> m_OnMoneyUpdated;
    std::shared_ptr<MoneyInfo> m_MoneyInfo;
    Data::FieldKey<int>* _totalCoins = nullptr;
};

}  // namespace Engine
