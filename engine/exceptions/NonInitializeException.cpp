/*
 * Forwards a message the caller must supply to std::runtime_error, which returns it from what().
 */
#include "engine/exceptions/NonInitializeException.h"

namespace Engine::Exceptions {

NonInitializeException::NonInitializeException(const std::string& message) : std::runtime_error(message) {}

}  // namespace Engine::Exceptions
