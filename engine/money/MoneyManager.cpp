/*
 * Keeps a saved coin balance and tells listeners about each change. Wake must run first, since it
 * binds the asset's field that the other balance methods reach through Field. A successful add or
 * remove writes the field, then calls Notify; a refused one returns false with no write and no
 * event.
 */
#include "engine/money/MoneyManager.h"

#include <limits>

#include "engine/di/DIContainer.h"
#include "engine/exceptions/NullReferenceException.h"

namespace Engine {

void MoneyManager::Wake() {
    if (!m_MoneyInfo) throw Exceptions::NullReferenceException("The MoneyInfo has a null value!...");
    // Points into the asset, which the m_MoneyInfo shared pointer keeps alive.
    _totalCoins = &m_MoneyInfo->totalCoins;
}

int MoneyManager::totalCoins() {
    return Field().value();
}

Data::FieldKey<int>& MoneyManager::Field() {
    if (_totalCoins == nullptr)
        throw Exceptions::NullReferenceException("The money manager is used before its wake.");
    return *_totalCoins;
}

bool MoneyManager::AddMoney(int amount) {
    if (amount <= 0) return false;
    int total = Field().value();
    // A wrapped negative balance would be corrupted saved data.
    if (total > std::numeric_limits<int>::max() - amount) return false;
    _totalCoins->value(total + amount);
    Notify(amount, OperationType::Add);
    return true;
}

bool MoneyManager::RemoveMoney(int amount) {
    if (amount <= 0) return false;
    int total = Field().value();
    // Spending everything is allowed: 50 from 50 leaves 0, while 51 is refused.
    if (total < amount) return false;
    _totalCoins->value(total - amount);
    Notify(amount, OperationType::Minus);
    return true;
}

void MoneyManager::Notify(int amount, OperationType operation) {
    // Reads the total back from the field, so callers must write before notifying.
    ParametersUpdate parameters{_totalCoins->value(), amount, operation};
    m_OnMoneyUpdated.Events.Invoke([&](IMoneyUpdated& listener) { listener.OnMoneyUpdated(parameters); });
}

void MoneyManager::Inject() {
    DI::DIContainer::RegisterAsSingle<IMoneyManager>(SharedAs<IMoneyManager>());
}

void MoneyManager::VisitFields(runtime::FieldVisitor& v) {
    runtime::Object::VisitFields(v);
    v.Visit("m_MoneyInfo", m_MoneyInfo);
}

}  // namespace Engine
