// pack_assets: packs the assets folder into one zip archive that ropeguard reads with --assets.
// Entries are sorted and carry a fixed time, so the same folder always gives the same archive.
#include <zip.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

int Fail(const std::string& message) {
    std::fprintf(stderr, "pack_assets: %s\n", message.c_str());
    return 1;
}

// 1 January 2000, 00:00 UTC: a fixed time for every entry.
constexpr time_t kEntryTime = 946684800;

}  // namespace

int main(int argc, char** argv) {
    // argc counts the program name, so two real arguments make three.
    if (argc != 3) return Fail("usage: pack_assets ASSETS_FOLDER OUTPUT.zip");
    fs::path folder = argv[1];
    std::string output = argv[2];
    std::error_code error;
    if (!fs::is_directory(folder, error)) return Fail("no assets folder at " + folder.string());

    std::vector<std::string> names;
    // The error_code overloads report a folder that cannot be opened or walked through error, so
    // the loop ends and the check below reports it instead of an exception escaping. Names are
    // stored relative to the folder with forward slashes, as zip entries need: assets/ui/a.png
    // under assets becomes ui/a.png.
    for (fs::recursive_directory_iterator it(folder, error), end; !error && it != end; it.increment(error))
        if (it->is_regular_file(error)) names.push_back(fs::relative(it->path(), folder).generic_string());
    if (error) return Fail("cannot list " + folder.string() + ": " + error.message());
    if (names.empty()) return Fail("the folder " + folder.string() + " holds no files");
    // Directory iteration has no specified order, so sorting is what makes the entry order
    // repeatable.
    std::sort(names.begin(), names.end());

    std::string partial = output + ".partial";
    // ZIP_EXCL below refuses an existing file, so a partial left by an interrupted run has to go
    // first.
    fs::remove(partial, error);
    int code = 0;
    zip_t* archive = zip_open(partial.c_str(), ZIP_CREATE | ZIP_EXCL, &code);
    if (archive == nullptr) {
        // With no archive to ask, the reason has to be built from the bare code; the text is
        // copied before zip_error_fini releases it.
        zip_error_t reason;
        zip_error_init_with_code(&reason, code);
        std::string text = zip_error_strerror(&reason);
        zip_error_fini(&reason);
        return Fail("cannot create " + partial + ": " + text);
    }
    for (const std::string& name : names) {
        std::string path = (folder / name).string();
        // Start 0 and length -1 mean the whole file. Its data is read when the archive is closed,
        // not here.
        zip_source_t* source = zip_source_file(archive, path.c_str(), 0, -1);
        zip_int64_t index = source ? zip_file_add(archive, name.c_str(), source, ZIP_FL_ENC_UTF_8) : -1;
        if (index < 0) {
            // The archive takes over the source only when the add succeeds, so after a failure it
            // is still ours to free. The error text is copied before the archive that holds it is
            // discarded.
            if (source) zip_source_free(source);
            std::string text = zip_strerror(archive);
            zip_discard(archive);
            return Fail("cannot add " + path + ": " + text);
        }
        auto entry = static_cast<zip_uint64_t>(index);
        zip_set_file_compression(archive, entry, ZIP_CM_DEFLATE, 9);
        zip_file_set_mtime(archive, entry, kEntryTime, 0);
    }
    // Compression and writing happen in this call. On failure the archive stays open, so it must
    // be discarded.
    if (zip_close(archive) != 0) {
        std::string text = zip_strerror(archive);
        zip_discard(archive);
        return Fail("cannot write " + partial + ": " + text);
    }
    // The output name is touched only after a complete write, so an earlier failure leaves a
    // previous archive as it was.
    fs::rename(partial, output, error);
    if (error) return Fail("cannot move the archive to " + output + ": " + error.message());
    std::printf("%s: %zu files, %ju bytes\n", output.c_str(), names.size(),
                static_cast<uintmax_t>(fs::file_size(output)));
    return 0;
}
