#include "apps/clients/DeliveryState.h"

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <random>

#include "apps/clients/BoundedJson.h"
#include "runtime/save/AtomicFile.h"

namespace apps::clients {

nlohmann::json DeliveryState::Load() const {
    // Read here rather than through AtomicFile::Read: this runs on a worker thread, and the log
    // that a refused version goes to belongs to the main thread. What a killed writer left is
    // finished the same way, without a word.
    (void)runtime::AtomicFile::Recover(std::filesystem::path(m_Path).parent_path().string());
    for (const std::string& path : {m_Path, runtime::AtomicFile::BackupPath(m_Path)}) {
        std::ifstream file(path, std::ios::binary);
        if (!file) continue;
        // Up to one byte past the limit, so that a larger file is seen as such.
        std::string text;
        char buffer[16384];
        while (text.size() <= kMaxBytes && file.read(buffer, sizeof buffer).gcount() > 0)
            text.append(buffer, static_cast<size_t>(file.gcount()));
        auto state = ParseBounded<nlohmann::json>(text, kMaxBytes);
        if (!state.is_discarded() && state.is_object()) return state;
    }
    return nlohmann::json::object();
}

bool DeliveryState::Save(const nlohmann::json& state) const {
    try {
        runtime::AtomicFile::MakeFolders(std::filesystem::path(m_Path).parent_path().string());
        runtime::AtomicFile::Write(m_Path, state.dump());
        return true;
    } catch (const std::exception&) {
        return false;
    }
}

std::string DeliveryState::NewUuid() {
    // Each thread has its own generator, seeded once, so no lock is needed.
    static thread_local std::mt19937_64 s_Generator{std::random_device{}()};
    uint64_t high = s_Generator();
    uint64_t low = s_Generator();
    // These masks set the version digit, the first of the third group, to 4, and the top two bits
    // of low to binary 10, so the fourth group starts with 8, 9, a or b.
    high = (high & ~0xF000ull) | 0x4000ull;
    low = (low & ~(0xC000ull << 48)) | (0x8000ull << 48);
    char text[40];
    std::snprintf(text, sizeof(text), "%08llx-%04llx-%04llx-%04llx-%012llx",
                  static_cast<unsigned long long>(high >> 32),
                  static_cast<unsigned long long>((high >> 16) & 0xFFFF),
                  static_cast<unsigned long long>(high & 0xFFFF), static_cast<unsigned long long>(low >> 48),
                  static_cast<unsigned long long>(low & 0xFFFFFFFFFFFFull));
    return text;
}

}  // namespace apps::clients
