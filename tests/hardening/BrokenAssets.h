#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace hardening_test {

// One shipped file with one field broken.
struct BrokenCase {
    std::string file;      // path below the assets folder, e.g. "data/money/Money.json"
    std::string kind;      // "malformed JSON", "unknown field", "wrong type", "dangling reference"
    std::string field;     // the field the message must name (empty for malformed JSON)
    std::string text;      // the broken file's text
    std::string Label() const { return file + " (" + kind + (field.empty() ? "" : " '" + field + "'") + ")"; }
};

// Every JSON file of an assets folder (scenes, templates, data, resources), sorted.
std::vector<std::string> AssetFiles(const std::filesystem::path& assets);

// The broken versions of one file: malformed JSON always; an unknown field, a wrong value type
// and a dangling reference where the file has a typed object, a scalar field and a reference.
std::vector<BrokenCase> BreakFile(const std::filesystem::path& assets, const std::string& file);

}  // namespace hardening_test
