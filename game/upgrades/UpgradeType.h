#pragma once

namespace upgrades {

// Which value of the head record an upgrade step raises.
enum class UpgradeType { Size = 0, Range = 1 };

}  // namespace upgrades
