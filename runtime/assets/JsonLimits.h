#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace runtime {

// Bounds on the JSON text read from files, checked before it is parsed: the parser and every
// reader after it walk nested values recursively, so the nesting depth bounds their stack.
class JsonLimits {
public:
    // Deepest nesting of arrays and objects accepted (the shipped files use at most 16).
    static constexpr size_t kMaxDepth = 64;
    // Largest file accepted, in bytes (the shipped files are below 100 kB).
    static constexpr size_t kMaxBytes = 4 * 1024 * 1024;

    // Empty when the text keeps within the bounds; otherwise the problem, starting with the label
    // (a file name, unless empty) and, for nesting, the line and column where it goes too deep.
    static std::string Check(std::string_view text, const std::string& label, size_t maxBytes = kMaxBytes,
                             size_t maxDepth = kMaxDepth);
};

}  // namespace runtime
