#pragma once

#include <stdexcept>
#include <string>

namespace Engine::Exceptions {

// A looked-up framework object does not exist.
class ObjectNotFoundException : public std::runtime_error {
public:
    explicit ObjectNotFoundException(const std::string& message);
};

}  // namespace Engine::Exceptions
