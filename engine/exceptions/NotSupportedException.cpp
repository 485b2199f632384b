/*
 * Builds on std::logic_error, so handlers for std::runtime_error do not catch it.
 */
#include "engine/exceptions/NotSupportedException.h"

namespace Engine::Exceptions {

NotSupportedException::NotSupportedException(const std::string& message) : std::logic_error(message) {}

}  // namespace Engine::Exceptions
