// Save files as found on a device: any bytes in the file and its backup are read without a crash
// or an exception, typed loads give the stored value or the default, and a save afterwards
// leaves a file that parses, holds the new value and keeps the keys that were readable before.
//
// Input: the save file, then (after a line holding "----") its backup.
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

#include "runtime/save/AtomicFile.h"
#include "runtime/save/SaveFiles.h"
#include "tests/fuzz/FuzzSupport.h"

using runtime::SaveFiles;

namespace {
const char* const kKeys[] = {"coins", "level", "name", "sound", "skins", "k"};
}

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz_support::QuietLog();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::vector<std::string> parts = fuzz_support::SplitParts(fuzz_support::Text(data, size), 2);
    const std::filesystem::path folder = fuzz_support::ScratchDir() / "save";
    std::filesystem::remove_all(folder);
    const std::string path = (folder / "Progress.json").string();
    fuzz_support::WriteOrRemove(path, &parts[0]);
    fuzz_support::WriteOrRemove(runtime::AtomicFile::BackupPath(path), parts.size() > 1 ? &parts[1] : nullptr);

    std::vector<std::optional<std::string>> before;
    for (const char* key : kKeys) {
        (void)SaveFiles::HasKey(key, path);
        (void)SaveFiles::LoadInt(key, path, -1);
        (void)SaveFiles::LoadInt64(key, path, -1);
        (void)SaveFiles::LoadFloat(key, path, -1.f);
        (void)SaveFiles::LoadBool(key, path, false);
        (void)SaveFiles::LoadString(key, path, "none");
        before.push_back(SaveFiles::LoadJson(key, path));
    }

    SaveFiles::SaveInt("coins", 1234, path);
    std::optional<std::string> text = runtime::AtomicFile::Read(path, [](const std::string&, runtime::AtomicFile::Refusal&) { return true; });
    if (!text) fuzz_support::Fail("no file after a save");
    nlohmann::json document = nlohmann::json::parse(*text, nullptr, false);
    if (document.is_discarded() || !document.is_object() || !document.contains("values") ||
        !document["values"].is_object())
        fuzz_support::Fail("a save left a file that does not parse");
    if (SaveFiles::LoadInt("coins", path, -1) != 1234) fuzz_support::Fail("the saved value did not read back");
    for (size_t i = 0; i < before.size(); ++i) {
        if (std::string(kKeys[i]) == "coins") continue;
        if (SaveFiles::LoadJson(kKeys[i], path) != before[i]) fuzz_support::Fail(std::string("a save lost key ") + kKeys[i]);
    }
    return 0;
}
