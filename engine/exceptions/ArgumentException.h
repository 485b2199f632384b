#pragma once

#include <stdexcept>
#include <string>

namespace Engine::Exceptions {

// A call was given an argument it cannot accept.
class ArgumentException : public std::invalid_argument {
public:
    explicit ArgumentException(const std::string& message = "Value does not fall within the expected range.");
};

}  // namespace Engine::Exceptions
