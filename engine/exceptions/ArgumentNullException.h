#pragma once

#include <string>

#include "engine/exceptions/ArgumentException.h"

namespace Engine::Exceptions {

// A required argument was missing (null or empty where a value is needed).
class ArgumentNullException : public ArgumentException {
public:
    explicit ArgumentNullException(const std::string& message = "Value cannot be null.");
};

}  // namespace Engine::Exceptions
