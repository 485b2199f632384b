#pragma once

#include <stdexcept>
#include <string>

namespace apps {

// An operation the object does not offer.
class NotSupportedException : public std::logic_error {
public:
    explicit NotSupportedException(const std::string& message = "") : std::logic_error(message) {}
};

}  // namespace apps
