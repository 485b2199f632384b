#pragma once

#include <string>

namespace runtime {

// The device's advertising identifier as the platform hands it out.
struct AdvertisingId {
    // Empty when the platform has none or the user opted out of ad tracking.
    std::string id;
    // True when the user limited ad tracking (or there is no identifier at all).
    bool limited = true;
};

// What the platform says about the device the game runs on.
struct DeviceInfo {
    // The operating system in lower case ("android", "linux").
    std::string osName;
    // The system's own version number ("13", "12", "22.04"); "0" when the system does not say.
    std::string osVersion;
    // The kernel's release ("6.1.0-18-amd64"); empty when unknown.
    std::string kernel;
    // The hardware model ("Pixel 7") and its maker ("Google"); "unknown" when the system does not say.
    std::string model = "unknown";
    std::string manufacturer = "unknown";
    // The game's version ("1.0.0").
    std::string build;
    // The application's package name on Android; empty elsewhere.
    std::string package;

    // This device, read once per process; safe from any thread.
    static const DeviceInfo& Current();
    // The advertising identifier, asked of the platform the first time (it may wait a few seconds
    // for the system's service, so never call it on the main thread); safe from any thread.
    static AdvertisingId Advertising();
    // The version number of an os-release text (its VERSION_ID when that is a number); empty when none.
    static std::string OsReleaseVersion(const std::string& osRelease);
    // The leading version number of a kernel release, at most three parts ("6.1.0-18-amd64" gives 6.1.0).
    static std::string KernelVersion(const std::string& release);
};

}  // namespace runtime
