#pragma once

#include <stdexcept>
#include <string>

namespace apps {

// An object that may start once was started again.
class ReinitializedException : public std::runtime_error {
public:
    explicit ReinitializedException(const std::string& message = "") : std::runtime_error(message) {}
};

}  // namespace apps
