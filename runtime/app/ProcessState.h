#pragma once

#include <functional>
#include <string>

namespace runtime {

// The state the layers keep for the whole process (hubs, facades, the service clients, input):
// each layer adds the reset of its own once, by name, and a fresh application in the same process
// (a test case) starts from nothing with one ResetAll instead of a call per layer.
class ProcessState {
public:
    // Adds the reset of a layer's state; adding a name again replaces its reset.
    static void AddReset(const std::string& name, std::function<void()> reset);
    // Runs every reset, in the order their names were first added.
    static void ResetAll();
};

}  // namespace runtime
