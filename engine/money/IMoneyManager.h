#pragma once

#include "engine/events/Event.h"
#include "engine/money/IMoneyUpdated.h"

namespace Engine {

// The player's saved coin balance.
class IMoneyManager {
public:
    virtual ~IMoneyManager() = default;
    // The saved balance.
    virtual int totalCoins() = 0;
    // The change channel.
    virtual Event<IMoneyUpdated>& OnMoneyUpdated() = 0;
    // Adds a positive amount; false (and nothing changes) otherwise.
    virtual bool AddMoney(int amount) = 0;
    // Removes a positive amount the balance covers; false (and nothing changes) otherwise.
    virtual bool RemoveMoney(int amount) = 0;
};

}  // namespace Engine
