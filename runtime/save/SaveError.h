#pragma once

#include <stdexcept>
#include <string>

namespace runtime {

// A save file that could not be read or written; carries the system's reason (an errno value).
class SaveError : public std::runtime_error {
public:
    SaveError(const std::string& message, int code, bool reading = false)
        : std::runtime_error(message), m_Code(code), m_Reading(reading) {}
    // The errno value of the failed call.
    int Code() const { return m_Code; }
    // True when reading an existing file failed (rather than creating or replacing one).
    bool Reading() const { return m_Reading; }

private:
    int m_Code;
    bool m_Reading;
};

}  // namespace runtime
