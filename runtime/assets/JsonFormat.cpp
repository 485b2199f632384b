/*
 * Prints a JSON value by recursive descent, appending to one string. Write lays out objects and
 * lists and passes the leaves to Scalar, which formats floating-point numbers through Number and
 * leaves the rest to the library's dump. Print starts at indent 0 and adds the final newline.
 */
#include "runtime/assets/JsonFormat.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <nlohmann/json.hpp>

namespace runtime {

using nlohmann::ordered_json;

namespace {

std::string Number(double value) {
    if (!std::isfinite(value)) return "null";
    // One zero, whatever its sign: "-0" would read back as a whole number anyway.
    if (value == 0.0) return "0";
    // Without a precision, to_chars gives the shortest text that reads back as the same double:
    // 0.1 gives "0.1" and 2.0 gives "2".
    char text[32];
    auto [end, error] = std::to_chars(text, text + sizeof(text), value);
    if (error != std::errc()) return ordered_json(value).dump();
    return std::string(text, end);
}

std::string Scalar(const ordered_json& value) {
    if (value.is_number_float()) return Number(value.get<double>());
    // With the replace handler, invalid UTF-8 becomes a replacement character instead of making
    // dump throw.
    return value.dump(-1, ' ', false, ordered_json::error_handler_t::replace);
}

bool Plain(const ordered_json& value) { return !value.is_object() && !value.is_array(); }

void Write(const ordered_json& value, size_t indent, std::string& out) {
    const std::string inner(indent + 2, ' ');
    if (value.is_object()) {
        if (value.empty()) {
            out += "{}";
            return;
        }
        out += "{\n";
        bool first = true;
        for (auto it = value.begin(); it != value.end(); ++it) {
            if (!first) out += ",\n";
            first = false;
            out += inner;
            // The key is wrapped in a value so that dump quotes and escapes it.
            out += ordered_json(it.key()).dump(-1, ' ', false, ordered_json::error_handler_t::replace);
            out += ": ";
            Write(it.value(), indent + 2, out);
        }
        out += "\n" + std::string(indent, ' ') + "}";
        return;
    }
    if (value.is_array()) {
        if (value.empty()) {
            out += "[]";
            return;
        }
        bool plain = std::all_of(value.begin(), value.end(), Plain);
        if (plain) {
            std::string line = "[";
            for (size_t i = 0; i < value.size(); ++i) line += (i ? ", " : "") + Scalar(value[i]);
            line += "]";
            // The key before the list is not counted: lists stay on one line whatever they are called.
            if (indent + line.size() <= JsonFormat::kLineWidth) {
                out += line;
                return;
            }
        }
        // Reached when an element is nested or the line is too wide: at indent 4 a list of 96
        // characters, brackets included, still fits and one of 97 does not.
        out += "[\n";
        for (size_t i = 0; i < value.size(); ++i) {
            if (i) out += ",\n";
            out += inner;
            Write(value[i], indent + 2, out);
        }
        out += "\n" + std::string(indent, ' ') + "]";
        return;
    }
    out += Scalar(value);
}

}  // namespace

std::string JsonFormat::Print(const ordered_json& value) {
    std::string out;
    Write(value, 0, out);
    out += "\n";
    return out;
}

}  // namespace runtime
