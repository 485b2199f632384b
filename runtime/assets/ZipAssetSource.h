#pragma once

#include <memory>

#include "runtime/assets/IAssetSource.h"

namespace runtime {

// Assets packed in one zip archive (the format of an Android package), opened once and read
// entry by entry. Entry names are the asset paths.
class ZipAssetSource : public IAssetSource {
public:
    // Largest unpacked entry read, in bytes (the largest shipped asset is under 1 MiB).
    static constexpr unsigned long long kMaxEntryBytes = 16ull * 1024 * 1024;

    // Opens the archive; null with a message naming the file and the reason when it cannot.
    static std::unique_ptr<ZipAssetSource> Open(const std::string& path, std::string& error);
    ~ZipAssetSource() override;

    // A damaged entry (bad checksum, short data), one larger than kMaxEntryBytes or one that
    // unpacks to another size than it states is logged with its name and reads as nothing.
    std::optional<std::string> Read(const std::string& relative) override;
    bool Exists(const std::string& relative) override;
    const std::string& Location() const override { return m_Path; }
    // Number of entries in the archive.
    long EntryCount() const;

private:
    struct Archive;
    ZipAssetSource(std::string path, std::unique_ptr<Archive> archive);
    long Locate(const std::string& relative) const;

    std::string m_Path;
    std::unique_ptr<Archive> m_Archive;
};

}  // namespace runtime
