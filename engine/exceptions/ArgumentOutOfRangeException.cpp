#include "engine/exceptions/ArgumentOutOfRangeException.h"

namespace Engine::Exceptions {

ArgumentOutOfRangeException::ArgumentOutOfRangeException(const std::string& message)
    : std::out_of_range(message) {}

}  // namespace Engine::Exceptions
