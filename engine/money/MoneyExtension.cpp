/*
 * Replaces a money asset's totalCoins with a new field under the key "totalMoney"; the two methods
 * differ only in the default they pass.
 */
#include "engine/money/MoneyExtension.h"

#include "engine/money/MoneyInfo.h"

namespace Engine {

void MoneyExtension::ResetMoneyData(MoneyInfo& moneyInfo, const std::string& fileName) {
    moneyInfo.totalCoins = Data::FieldKey<int>("totalMoney", fileName, moneyInfo.initCoins, true);
}

void MoneyExtension::UnlockMoneyData(MoneyInfo& moneyInfo, const std::string& fileName) {
    moneyInfo.totalCoins = Data::FieldKey<int>("totalMoney", fileName, 1000000000, true);
}

}  // namespace Engine
