#pragma once

#include <optional>
#include <string>

namespace apps {

// A text that may be absent: absent names, placements and fields reach sinks and clients as such.
using Text = std::optional<std::string>;

// The text, or empty text when absent (an absent text adds nothing to a line).
inline const std::string& TextOrEmpty(const Text& text) {
    static const std::string s_Empty;
    return text ? *text : s_Empty;
}

}  // namespace apps
