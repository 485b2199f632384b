/*
 * Serves assets out of a zip archive through a libzip handle that stays open as long as the source
 * lives. Open must succeed before a source exists, so the other methods use the handle without
 * checking it. A read goes from name to entry index, then to the stated size, and then unpacks in
 * chunks held against that size.
 */
#include "runtime/assets/ZipAssetSource.h"

// Android reads its packaged assets through the asset manager; archives are a desktop path.
#if !defined(__ANDROID__)

#include <zip.h>

#include "runtime/log/Log.h"

namespace runtime {

struct ZipAssetSource::Archive {
    zip_t* handle = nullptr;
    // Discarding closes the archive without writing anything back.
    ~Archive() {
        if (handle != nullptr) zip_discard(handle);
    }
};

ZipAssetSource::ZipAssetSource(std::string path, std::unique_ptr<Archive> archive)
    : m_Path(std::move(path)), m_Archive(std::move(archive)) {}

// Defined here because unique_ptr can only delete Archive where its type is complete.
ZipAssetSource::~ZipAssetSource() = default;

std::unique_ptr<ZipAssetSource> ZipAssetSource::Open(const std::string& path, std::string& error) {
    int code = 0;
    zip_t* handle = zip_open(path.c_str(), ZIP_RDONLY, &code);
    if (handle == nullptr) {
        zip_error_t reason;
        zip_error_init_with_code(&reason, code);
        // The message is copied into error before zip_error_fini releases the storage the text may
        // sit in.
        error = "cannot open the asset archive " + path + ": " + zip_error_strerror(&reason);
        zip_error_fini(&reason);
        return nullptr;
    }
    auto archive = std::make_unique<Archive>();
    archive->handle = handle;
    return std::unique_ptr<ZipAssetSource>(new ZipAssetSource(path, std::move(archive)));
}

long ZipAssetSource::Locate(const std::string& relative) const {
    if (relative.empty()) return -1;
    // libzip gives -1 for a name it cannot find, which callers test as a negative index.
    return static_cast<long>(zip_name_locate(m_Archive->handle, relative.c_str(), ZIP_FL_ENC_GUESS));
}

long ZipAssetSource::EntryCount() const {
    return static_cast<long>(zip_get_num_entries(m_Archive->handle, 0));
}

bool ZipAssetSource::Exists(const std::string& relative) {
    long index = Locate(relative);
    if (index < 0) return false;
    // Folder entries (names ending in '/') are not assets.
    const char* name = zip_get_name(m_Archive->handle, static_cast<zip_uint64_t>(index), 0);
    // The empty name is ruled out first, since length - 1 would wrap around.
    return name != nullptr && *name != '\0' && name[std::char_traits<char>::length(name) - 1] != '/';
}

std::optional<std::string> ZipAssetSource::Read(const std::string& relative) {
    if (!Exists(relative)) return std::nullopt;
    auto index = static_cast<zip_uint64_t>(Locate(relative));
    auto refuse = [&](const std::string& reason) -> std::optional<std::string> {
        Log::Error("Cannot read '" + relative + "' from the asset archive " + m_Path + ": " + reason);
        return std::nullopt;
    };
    // The size the archive states is checked before anything is unpacked, and the unpacking
    // stops at it: an entry that inflates past it (a zip bomb) never fills memory.
    zip_stat_t stat;
    zip_stat_init(&stat);
    // libzip flags which fields it filled in, so size may be used only when its bit is set.
    if (zip_stat_index(m_Archive->handle, index, 0, &stat) != 0 || (stat.valid & ZIP_STAT_SIZE) == 0)
        return refuse(zip_strerror(m_Archive->handle));
    if (stat.size > kMaxEntryBytes)
        return refuse("it unpacks to " + std::to_string(stat.size) + " bytes, more than the " +
                      std::to_string(kMaxEntryBytes) + " an asset may take");
    zip_file_t* file = zip_fopen_index(m_Archive->handle, index, 0);
    if (file == nullptr) return refuse(zip_strerror(m_Archive->handle));
    std::string text;
    text.reserve(static_cast<size_t>(stat.size));
    char buffer[16384];
    zip_int64_t got = 0;
    bool overrun = false;
    // The checksum is checked when the last byte has been read: a damaged entry fails here.
    while ((got = zip_fread(file, buffer, sizeof buffer)) > 0) {
        // The text never outgrows stat.size, so the subtraction cannot wrap. With 20000 bytes
        // stated, a first chunk of 16384 leaves 3616, and a next chunk of 5000 stops the loop
        // before it is appended.
        if (static_cast<zip_uint64_t>(got) > stat.size - text.size()) {
            overrun = true;
            break;
        }
        text.append(buffer, static_cast<size_t>(got));
    }
    // Built before zip_fclose, because the read error belongs to the open file. An empty reason
    // means success, so an entry of zero bytes yields an empty string and not nullopt.
    std::string reason =
        overrun   ? "it unpacks to more than the " + std::to_string(stat.size) + " bytes it states"
        : got < 0 ? zip_error_strerror(zip_file_get_error(file))
        : text.size() != stat.size ? "it unpacks to " + std::to_string(text.size()) + " of the " +
                                         std::to_string(stat.size) + " bytes it states"
                                   : "";
    zip_fclose(file);
    if (!reason.empty()) return refuse(reason);
    return text;
}

}  // namespace runtime

#endif
