#pragma once

#include <cstddef>
#include <nlohmann/json_fwd.hpp>
#include <string>

namespace runtime {

// The text form of the JSON files the project writes (templates, data assets): two-space indents,
// keys in the order given, short lists of plain values on one line, numbers in their shortest exact
// form, a final newline. The same value always gives the same text.
class JsonFormat {
public:
    // Widest line a list of plain values is kept on.
    static constexpr size_t kLineWidth = 100;

    // The file text of a value.
    static std::string Print(const nlohmann::ordered_json& value);
};

}  // namespace runtime
