#pragma once

#include <stdexcept>
#include <string>

namespace characters {

// A character was hit or killed before it was initialised.
class NonIntializedException : public std::runtime_error {
public:
    explicit NonIntializedException(const std::string& message);

    // The message the character framework throws with.
    static constexpr const char* kMessage = "The Object is not intialized";
};

}  // namespace characters
