/*
 * Gives std::runtime_error the message; it is unrelated by type to ArgumentNullException.
 */
#include "engine/exceptions/NullReferenceException.h"

namespace Engine::Exceptions {

NullReferenceException::NullReferenceException(const std::string& message) : std::runtime_error(message) {}

}  // namespace Engine::Exceptions
