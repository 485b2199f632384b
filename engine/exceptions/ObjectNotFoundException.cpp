/*
 * Keeps the caller's message in std::runtime_error; there is no default text.
 */
#include "engine/exceptions/ObjectNotFoundException.h"

namespace Engine::Exceptions {

ObjectNotFoundException::ObjectNotFoundException(const std::string& message) : std::runtime_error(message) {}

}  // namespace Engine::Exceptions
