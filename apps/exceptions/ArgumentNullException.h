#pragma once

#include <string>

#include "apps/exceptions/ArgumentException.h"

namespace apps {

// A required argument was absent.
class ArgumentNullException : public ArgumentException {
public:
    explicit ArgumentNullException(const std::string& message = "") : ArgumentException(message) {}
};

}  // namespace apps
