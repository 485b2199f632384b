#pragma once

#include <stdexcept>
#include <string>

namespace Engine::Exceptions {

// The operation is not offered by this object.
class NotSupportedException : public std::logic_error {
public:
    explicit NotSupportedException(const std::string& message = "Specified method is not supported.");
};

}  // namespace Engine::Exceptions
