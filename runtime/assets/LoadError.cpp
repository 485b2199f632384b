/*
 * Builds the message of a load problem from the places that are known, skipping empty ones.
 */
#include "runtime/assets/LoadError.h"

namespace runtime {

std::string LoadContext::Describe(const std::string& problem) const {
    std::string text = file.empty() ? std::string("<memory>") : file;
    std::string where;
    // File "a.json" with only the field "tag" set gives "a.json: field 'tag': expected text".
    auto add = [&where](const char* label, const std::string& value) {
        if (value.empty()) return;
        if (!where.empty()) where += ", ";
        where += label;
        where += " '" + value + "'";
    };
    add("object", objectId);
    add("component", component);
    add("field", field);
    text += ": ";
    if (!where.empty()) text += where + ": ";
    return text + problem;
}

}  // namespace runtime
