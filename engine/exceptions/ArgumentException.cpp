/*
 * Hands the message to std::invalid_argument, so what() returns it and std::logic_error handlers
 * also catch it.
 */
#include "engine/exceptions/ArgumentException.h"

namespace Engine::Exceptions {

ArgumentException::ArgumentException(const std::string& message) : std::invalid_argument(message) {}

}  // namespace Engine::Exceptions
