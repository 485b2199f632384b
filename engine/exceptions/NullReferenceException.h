#pragma once

#include <stdexcept>
#include <string>

namespace Engine::Exceptions {

// A required object was missing where it was used.
class NullReferenceException : public std::runtime_error {
public:
    explicit NullReferenceException(
        const std::string& message = "Object reference not set to an instance of an object.");
};

}  // namespace Engine::Exceptions
