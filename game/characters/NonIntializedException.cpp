/*
 * Passes the message to std::runtime_error, whose what() gives it back.
 */
#include "game/characters/NonIntializedException.h"

namespace characters {

NonIntializedException::NonIntializedException(const std::string& message) : std::runtime_error(message) {}

}  // namespace characters
