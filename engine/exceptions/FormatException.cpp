/*
 * Stores the message in std::runtime_error, so handlers for std::logic_error do not catch it.
 */
#include "engine/exceptions/FormatException.h"

namespace Engine::Exceptions {

FormatException::FormatException(const std::string& message) : std::runtime_error(message) {}

}  // namespace Engine::Exceptions
