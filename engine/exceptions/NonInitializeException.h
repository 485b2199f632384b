#pragma once

#include <stdexcept>
#include <string>

namespace Engine::Exceptions {

// A framework object was used before it was initialised.
class NonInitializeException : public std::runtime_error {
public:
    explicit NonInitializeException(const std::string& message);
};

}  // namespace Engine::Exceptions
