#pragma once

#include <stdexcept>
#include <string>

namespace runtime {

// A file that was refused whole; the message names file, object, component and field.
class LoadError : public std::runtime_error {
public:
    explicit LoadError(const std::string& message) : std::runtime_error(message) {}
};

// Where in a file a problem lies; turns into the one-line message of a LoadError.
struct LoadContext {
    std::string file;
    std::string objectId;
    std::string component;
    std::string field;

    // Formats "file: object 'id', component 'Type', field 'name': problem".
    std::string Describe(const std::string& problem) const;
    [[noreturn]] void Fail(const std::string& problem) const { throw LoadError(Describe(problem)); }
};

}  // namespace runtime
