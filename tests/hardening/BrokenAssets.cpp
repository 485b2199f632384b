/*
 * Derives damaged variants of a JSON asset so a test can feed them to the loader one at a time.
 * The file is read once and parsed once; the syntax case is cut from the raw text, while the other
 * cases each edit a fresh copy of the parsed tree and dump it again. Two recursive walks make the
 * edits and stop at the first spot that fits, so a case carries a single fault and the name of the
 * field it touched.
 */
#include "tests/hardening/BrokenAssets.h"

#include <algorithm>
#include <fstream>
#include <functional>
#include <nlohmann/json.hpp>
#include <set>
#include <sstream>

namespace hardening_test {

namespace {

namespace fs = std::filesystem;
using Json = nlohmann::ordered_json;

// Keys the loader reads for every object or component rather than per type.
const std::set<std::string> kCommonKeys = {"type", "id", "enabled", "name", "tag", "layer", "active"};

std::string Read(const fs::path& path) {
    std::ifstream file(path, std::ios::binary);
    std::stringstream text;
    text << file.rdbuf();
    return text.str();
}

// Calls visit on every object of the tree that names a type (asset roots, components, list entries).
void ForTyped(Json& node, const std::function<bool(Json&)>& visit, bool& stop) {
    // The flag is shared by the whole recursion: once set, the loops still running in outer calls
    // fall through without touching another node.
    if (stop) return;
    if (node.is_object()) {
        // The object itself is visited before its children, so an outer typed object wins over
        // those nested in it.
        if (node.contains("type") && node["type"].is_string() && visit(node)) {
            stop = true;
            return;
        }
        for (auto& [key, value] : node.items()) ForTyped(value, visit, stop);
    } else if (node.is_array()) {
        for (auto& value : node) ForTyped(value, visit, stop);
    }
}

void CollectIds(const Json& node, std::set<std::string>& ids) {
    if (node.is_object()) {
        if (node.contains("id") && node["id"].is_string()) ids.insert(node["id"].get<std::string>());
        for (const auto& [key, value] : node.items()) CollectIds(value, ids);
    } else if (node.is_array()) {
        for (const auto& value : node) CollectIds(value, ids);
    }
}

// The first string value that refers to another file or to an object of this file; replaced.
bool BreakReference(Json& node, const std::string& key, const std::set<std::string>& ids, std::string& field) {
    // Strings under "id" and "type" define or classify an object rather than refer to one, so they
    // are left alone.
    if (node.is_string() && !key.empty() && key != "id" && key != "type") {
        std::string value = node.get<std::string>();
        // The size test needs a character before the suffix: "a.json" counts as a file, a bare
        // ".json" does not.
        bool toFile = value.size() > 5 && value.compare(value.size() - 5, 5, ".json") == 0;
        if (toFile || ids.count(value) > 0) {
            node = toFile ? "data/rgMissing/Nothing.json" : "rgMissingId";
            field = key;
            return true;
        }
        return false;
    }
    if (node.is_object()) {
        for (auto& [name, value] : node.items())
            if (BreakReference(value, name, ids, field)) return true;
    } else if (node.is_array()) {
        // List entries have no key of their own and pass on the list's, so the reported field is
        // the list's name.
        for (auto& value : node)
            if (BreakReference(value, key, ids, field)) return true;
    }
    return false;
}

}  // namespace

std::vector<std::string> AssetFiles(const fs::path& assets) {
    std::vector<std::string> files;
    for (const auto& entry : fs::recursive_directory_iterator(assets))
        if (entry.is_regular_file() && entry.path().extension() == ".json")
            files.push_back(fs::relative(entry.path(), assets).generic_string());
    // Directory iteration has no specified order; sorting makes it repeatable.
    std::sort(files.begin(), files.end());
    return files;
}

std::vector<BrokenCase> BreakFile(const fs::path& assets, const std::string& file) {
    std::vector<BrokenCase> cases;
    const std::string original = Read(assets / file);

    // Malformed: the closing brace of the file is gone.
    std::string cut = original.substr(0, original.find_last_of('}'));
    cases.push_back({file, "malformed JSON", "", cut});

    const Json json = Json::parse(original);
    {
        Json broken = json;
        bool stop = false;
        ForTyped(broken, [](Json& typed) {
            typed["rgUnknownField"] = 1;
            return true;
        }, stop);
        if (stop) cases.push_back({file, "unknown field", "rgUnknownField", broken.dump(2)});
    }
    {
        Json broken = json;
        std::string field;
        bool stop = false;
        ForTyped(broken, [&](Json& typed) {
            for (auto& [key, value] : typed.items()) {
                // Skipping these also protects "type", which the walk relies on to recognise the
                // object.
                if (kCommonKeys.count(key) > 0) continue;
                if (value.is_number() || value.is_boolean()) value = "rgText";
                else if (value.is_string()) value = 12345;
                else continue;
                field = key;
                return true;
            }
            // Without a scalar of its own the object is passed over, and the walk goes on to typed
            // objects inside it.
            return false;
        }, stop);
        if (stop) cases.push_back({file, "wrong type", field, broken.dump(2)});
    }
    {
        Json broken = json;
        std::set<std::string> ids;
        // Ids are gathered from the whole tree first, since a reference may come before the object
        // it names.
        CollectIds(broken, ids);
        std::string field;
        if (BreakReference(broken, "", ids, field)) cases.push_back({file, "dangling reference", field, broken.dump(2)});
    }
    return cases;
}

}  // namespace hardening_test
