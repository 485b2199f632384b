#pragma once

#include <string>

namespace Engine {

class MoneyInfo;

// Preparation of money assets: gives them a fresh saved field with a first-launch default.
class MoneyExtension {
public:
    // totalCoins <- ("totalMoney", fileName, initCoins, auto-save on).
    static void ResetMoneyData(MoneyInfo& moneyInfo, const std::string& fileName);
    // The same with a default of 1000000000 coins.
    static void UnlockMoneyData(MoneyInfo& moneyInfo, const std::string& fileName);
};

}  // namespace Engine
