#pragma once

#include <stdexcept>
#include <string>

namespace apps {

// A text did not have the expected form.
class FormatException : public std::runtime_error {
public:
    explicit FormatException(const std::string& message = "") : std::runtime_error(message) {}
};

}  // namespace apps
