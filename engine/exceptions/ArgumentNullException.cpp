/*
 * Passes its message up through ArgumentException, so handlers for that type catch it too.
 */
#include "engine/exceptions/ArgumentNullException.h"

namespace Engine::Exceptions {

ArgumentNullException::ArgumentNullException(const std::string& message) : ArgumentException(message) {}

}  // namespace Engine::Exceptions
