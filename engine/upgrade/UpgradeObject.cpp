/*
 * Serves a saved upgrade level together with the stages and curves of its asset. Wake takes
 * pointers into the UpgradeData, and the level and count accessors throw until it has run; the
 * lookups go through those accessors and so share the check. MakeUpgrade saves the next level and
 * then tells the subscribers.
 */
#include "engine/upgrade/UpgradeObject.h"

#include <limits>
#include <stdexcept>

#include "engine/di/DIContainer.h"
#include "engine/exceptions/ArgumentOutOfRangeException.h"
#include "engine/exceptions/NullReferenceException.h"
#include "runtime/log/Log.h"

namespace Engine {

namespace {
constexpr const char* kNotWoken = "The upgrade is used before its wake.";
}

void UpgradeObject::Wake() {
    // Catches a destroyed asset as well as a missing one, before any pointer is taken.
    if (!runtime::IsAlive(m_UpgradeData))
        throw Exceptions::NullReferenceException("The UpgradeData has a null value!...");
    _level = &m_UpgradeData->Level;
    _upgradeInfo = &m_UpgradeData->upgradeInfo;
    _balanceInfo = &m_UpgradeData->balanceInfo;
}

void UpgradeObject::Inject() {
    DI::DIContainer::Register<IUpgradable>(SharedAs<IUpgradable>());
}

Data::FieldKey<int>& UpgradeObject::LevelField() {
    if (_level == nullptr) throw Exceptions::NullReferenceException(kNotWoken);
    return *_level;
}

int UpgradeObject::Level() {
    return LevelField().value();
}

int UpgradeObject::CountUpgrades() const {
    if (_upgradeInfo == nullptr) throw Exceptions::NullReferenceException(kNotWoken);
    return static_cast<int>(_upgradeInfo->size());
}

int UpgradeObject::CountBalances() const {
    if (_balanceInfo == nullptr) throw Exceptions::NullReferenceException(kNotWoken);
    return static_cast<int>(_balanceInfo->size());
}

std::shared_ptr<UpgradeInfo> UpgradeObject::GetUpgradeInfo(int index) {
    // CountUpgrades also checks for the wake, but only an index of 0 or more gets that far; a
    // negative one is out of range at once.
    if (index < 0 || index >= CountUpgrades())
        throw Exceptions::ArgumentOutOfRangeException::ForParameter("The index of UpgradeInfo");
    return (*_upgradeInfo)[static_cast<size_t>(index)];
}

std::shared_ptr<UpgradeInfo> UpgradeObject::GetCurrentUpgradeInfo() {
    int level = Level();
    // Walks from the end, so the first match is the highest stage reached, provided StartLevel
    // ascends. With stages at 0, 5 and 10 and level 7, it passes 10 and returns the stage at 5.
    for (int i = CountUpgrades() - 1; i >= 0; --i) {
        const auto& stage = (*_upgradeInfo)[static_cast<size_t>(i)];
        if (stage && stage->StartLevel <= level) return stage;
    }
    // Reached for an empty list, and also when no stage starts at or below the level.
    throw std::runtime_error("There is no elements of UpgradeInfo!...");
}

std::shared_ptr<BalanceInfo> UpgradeObject::GetBalanceInfo(int index) {
    if (index < 0 || index >= CountBalances()) throw Exceptions::ArgumentOutOfRangeException();
    const auto& balance = (*_balanceInfo)[static_cast<size_t>(index)];
    if (!runtime::IsAlive(balance))
        throw Exceptions::NullReferenceException("The balance has a null value!...");
    return balance->Clone();
}

std::shared_ptr<BalanceInfo> UpgradeObject::GetBalanceInfo(const std::string& name) {
    for (int i = 0; i < CountBalances(); ++i) {
        const auto& balance = (*_balanceInfo)[static_cast<size_t>(i)];
        // A dead curve ahead of the match throws rather than being skipped; one after the match is
        // not looked at.
        if (!runtime::IsAlive(balance))
            throw Exceptions::NullReferenceException("The balance has a null value!...");
        if (balance->Name() == name) return balance->Clone();
    }
    // An unknown name gives null, whereas a bad index throws in the other overload.
    return nullptr;
}

void UpgradeObject::MakeUpgrade() {
    // The saved level is an int: at its highest value a step up would overflow, so it stays there.
    if (Level() == std::numeric_limits<int>::max()) {
        runtime::Log::Warning("The upgrade '" + _name + "' is at its highest level; it stays there");
        return;
    }
    int level = Level() + 1;
    // Saved before the listeners run, so one that asks for Level() sees the new value. The lambda
    // holds its own copy of the number, which stays the same even if a listener upgrades again.
    LevelField().value(level);
    m_OnUpgraded.Events.Invoke([level](IUpgraded& listener) { listener.OnUpgrade(level); });
}

void UpgradeObject::VisitFields(runtime::FieldVisitor& v) {
    runtime::Object::VisitFields(v);
    v.Visit("_name", _name);
    v.Visit("UpgradeData", m_UpgradeData);
}

}  // namespace Engine
