#pragma once

#include <stdexcept>
#include <string>

namespace Engine::Exceptions {

// An index or value lies outside the range a call accepts.
class ArgumentOutOfRangeException : public std::out_of_range {
public:
    explicit ArgumentOutOfRangeException(
        const std::string& message = "Specified argument was out of the range of valid values.");
    // The exception for a named parameter; the name is part of the message.
    static ArgumentOutOfRangeException ForParameter(const std::string& paramName);
    // The parameter's name, empty when none was given.
    const std::string& ParamName() const { return m_ParamName; }

private:
    std::string m_ParamName;
};

}  // namespace Engine::Exceptions
