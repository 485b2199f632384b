#pragma once

#include <string>

namespace apps::clients {

// What the services are told about the device the game runs on.
struct DeviceInfo {
    // "android", "linux", ... (lower case).
    std::string platform;
    // The platform and its version number ("android 14", "linux 6.1.0").
    std::string osVersion;
    std::string device = "unknown";
    std::string manufacturer = "unknown";

    // This device.
    static DeviceInfo Current();
};

}  // namespace apps::clients
