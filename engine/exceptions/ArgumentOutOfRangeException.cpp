/*
 * Carries the message in std::out_of_range, so a handler for ArgumentException does not catch it;
 * ForParameter also records the parameter name.
 */
#include "engine/exceptions/ArgumentOutOfRangeException.h"

namespace Engine::Exceptions {

ArgumentOutOfRangeException::ArgumentOutOfRangeException(const std::string& message)
    : std::out_of_range(message) {}

ArgumentOutOfRangeException ArgumentOutOfRangeException::ForParameter(const std::string& paramName) {
    ArgumentOutOfRangeException error(
        "Specified argument was out of the range of valid values. (Parameter '" + paramName + "')");
    // The constructor leaves the name empty, so it is set here; "index" yields a message ending in
    // "(Parameter 'index')".
    error.m_ParamName = paramName;
    return error;
}

}  // namespace Engine::Exceptions
