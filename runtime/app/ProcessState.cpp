/*
 * Keeps named reset functions in one process-wide list and runs them in order of first
 * registration.
 */
#include "runtime/app/ProcessState.h"

#include <utility>
#include <vector>

namespace runtime {

namespace {
// Created on first use, so registration works even during static initialisation.
std::vector<std::pair<std::string, std::function<void()>>>& Resets() {
    static std::vector<std::pair<std::string, std::function<void()>>> s_Resets;
    return s_Resets;
}
}  // namespace

void ProcessState::AddReset(const std::string& name, std::function<void()> reset) {
    for (auto& [known, existing] : Resets())
        if (known == name) {
            // Assigned in place, so the reset keeps its position.
            existing = std::move(reset);
            return;
        }
    Resets().emplace_back(name, std::move(reset));
}

void ProcessState::ResetAll() {
    // A copy: a reset may add another layer's reset.
    auto resets = Resets();
    for (auto& [name, reset] : resets)
        if (reset) reset();
}

}  // namespace runtime
