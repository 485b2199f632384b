#pragma once

namespace runtime {

class Engine;

// Short vibration pulses through SDL's haptic rumble where the device has one; without a device
// (desktops, headless runs) a pulse does nothing, silently.
class Haptics {
public:
    // Asks for one pulse of a strength in [0, 1] lasting milliseconds; true when a device took it.
    static bool Pulse(float strength, unsigned milliseconds);
    // Pulses asked for since the start of the process (device or not), for tests.
    static int Requests();
    // Closes the device, if one was opened.
    static void Shutdown();
};

}  // namespace runtime
