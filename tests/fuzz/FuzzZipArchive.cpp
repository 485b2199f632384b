// Asset archives as a user may pass them (--assets FILE.zip): any bytes open as an archive or are
// refused by name; every entry reads whole, within the size an asset may take and to exactly the
// size the archive states for it, or reads as nothing.
//
// Input: the archive's bytes.
#include <zip.h>

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>

#include "runtime/assets/ZipAssetSource.h"
#include "tests/fuzz/FuzzSupport.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz_support::QuietLog();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string path = (fuzz_support::ScratchDir() / "assets.zip").string();
    const std::string bytes = fuzz_support::Text(data, size);
    fuzz_support::WriteOrRemove(path, &bytes);
    std::string error;
    auto source = runtime::ZipAssetSource::Open(path, error);
    if (!source) {
        if (error.find(path) == std::string::npos)
            fuzz_support::Fail("a refused archive is not named: " + error);
        return 0;
    }
    // The names and stated sizes, read past the source.
    int code = 0;
    zip_t* archive = zip_open(path.c_str(), ZIP_RDONLY, &code);
    if (archive == nullptr) fuzz_support::Fail("the archive opened once only");
    const zip_int64_t entries = zip_get_num_entries(archive, 0);
    if (entries != source->EntryCount()) fuzz_support::Fail("the entry count differs");
    for (zip_int64_t i = 0; i < entries && i < 32; ++i) {
        const char* name = zip_get_name(archive, static_cast<zip_uint64_t>(i), 0);
        if (name == nullptr) continue;
        zip_stat_t stat;
        zip_stat_init(&stat);
        const bool stated = zip_stat_index(archive, static_cast<zip_uint64_t>(i), 0, &stat) == 0 &&
                            (stat.valid & ZIP_STAT_SIZE);
        std::optional<std::string> text = source->Read(name);
        if (!text) continue;
        if (!source->Exists(name)) fuzz_support::Fail("an entry read that does not exist");
        if (text->size() > runtime::ZipAssetSource::kMaxEntryBytes)
            fuzz_support::Fail("an entry read past the limit");
        if (!stated) fuzz_support::Fail("an entry of no stated size was read");
        // An entry of the same name earlier in the archive is the one read.
        if (zip_name_locate(archive, name, ZIP_FL_ENC_GUESS) == i && text->size() != stat.size)
            fuzz_support::Fail("an entry read to another size than it states");
    }
    zip_discard(archive);
    return 0;
}
