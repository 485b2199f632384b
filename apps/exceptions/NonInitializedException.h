#pragma once

#include <stdexcept>
#include <string>

namespace apps {

// An object was used before it was started.
class NonInitializedException : public std::runtime_error {
public:
    explicit NonInitializedException(const std::string& message = "") : std::runtime_error(message) {}
};

}  // namespace apps
