#pragma once

#include <stdexcept>
#include <string>

namespace Engine::Exceptions {

// An index or value lies outside the range a call accepts.
class ArgumentOutOfRangeException : public std::out_of_range {
public:
    explicit ArgumentOutOfRangeException(
        const std::string& message = "Specified argument was out of the range of valid values.");
};

}  // namespace Engine::Exceptions
