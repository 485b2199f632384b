#pragma once

#include <stdexcept>
#include <string>

namespace apps {

// An absent value was used.
class NullReferenceException : public std::runtime_error {
public:
    explicit NullReferenceException(const std::string& message = "") : std::runtime_error(message) {}
};

}  // namespace apps
