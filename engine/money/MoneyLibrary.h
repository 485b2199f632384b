#pragma once

namespace Engine {

// Registers the money types that files may name (MoneyInfo, MoneyManager).
void RegisterMoneyLibrary();

}  // namespace Engine
