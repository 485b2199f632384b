#pragma once

#include <cstdint>
#include <string>

namespace apps {

// The ad providers the settings name by number; each is the registered provider of its name.
enum class ShowADSType : int32_t { Simulator = 0, Debug = 1, Non = 2 };

// The registered provider name of a value ("Simulator", "Debug", "Non"); other values are their digits.
inline std::string NameOf(ShowADSType type) {
    switch (type) {
        case ShowADSType::Simulator:
            return "Simulator";
        case ShowADSType::Debug:
            return "Debug";
        case ShowADSType::Non:
            return "Non";
    }
    return std::to_string(static_cast<int32_t>(type));
}

}  // namespace apps
