#pragma once

#include <string>

#include "apps/exceptions/ArgumentException.h"

namespace apps {

// A text argument was absent or empty.
class ArgumentEmptryOrNullException : public ArgumentException {
public:
    explicit ArgumentEmptryOrNullException(const std::string& message = "") : ArgumentException(message) {}
};

}  // namespace apps
