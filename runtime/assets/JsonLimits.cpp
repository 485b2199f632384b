/*
 * Scans JSON text once, without recursion, and reports the first bound it breaks. The size is
 * compared first, so oversized text is not scanned at all.
 */
#include "runtime/assets/JsonLimits.h"

namespace runtime {

std::string JsonLimits::Check(std::string_view text, const std::string& label, size_t maxBytes, size_t maxDepth) {
    if (text.size() > maxBytes)
        return (label.empty() ? "" : label + ": ") + "larger than " + std::to_string(maxBytes) + " bytes (" + std::to_string(text.size()) + ")";
    size_t depth = 0;
    size_t line = 1;
    size_t column = 0;
    bool inString = false;
    bool escaped = false;
    for (char c : text) {
        ++column;
        if (c == '\n') {
            ++line;
            column = 0;
        }
        // Brackets inside a string are text, and an escaped quote does not end it.
        if (inString) {
            if (escaped)
                escaped = false;
            else if (c == '\\')
                escaped = true;
            else if (c == '"')
                inString = false;
            continue;
        }
        if (c == '"') {
            inString = true;
        } else if (c == '[' || c == '{') {
            // The bracket is counted before the test: with a limit of 2, "[[[" is refused at
            // column 3.
            if (++depth > maxDepth)
                return (label.empty() ? "" : label + ":") + std::to_string(line) + ":" + std::to_string(column) + ": nested deeper than " +
                       std::to_string(maxDepth) + " levels";
        } else if ((c == ']' || c == '}') && depth > 0) {
            // The test for depth above 0 keeps a stray closing bracket from wrapping the unsigned
            // count.
            --depth;
        }
    }
    return "";
}

}  // namespace runtime
