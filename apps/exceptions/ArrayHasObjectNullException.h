#pragma once

#include <string>

#include "apps/exceptions/ArgumentNullException.h"

namespace apps {

// An array held an absent element.
class ArrayHasObjectNullException : public ArgumentNullException {
public:
    explicit ArrayHasObjectNullException(const std::string& message = "") : ArgumentNullException(message) {}
};

}  // namespace apps
