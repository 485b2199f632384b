#pragma once

#include <stdexcept>
#include <string>

namespace Engine::Exceptions {

// A text did not have the format a call expects.
class FormatException : public std::runtime_error {
public:
    explicit FormatException(const std::string& message = "Input string was not in a correct format.");
};

}  // namespace Engine::Exceptions
