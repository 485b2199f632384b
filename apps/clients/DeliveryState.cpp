/*
 * Keeps one JSON object in a file and generates random identifiers. Load falls back from the main
 * file to its backup and then to an empty object, while Save turns exceptions into false.
 */
#include "apps/clients/DeliveryState.h"

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>

#include "runtime/save/AtomicFile.h"

namespace apps::clients {

nlohmann::json DeliveryState::Load() const {
    // The backup is tried when the main file is missing, does not parse, or holds something other
    // than an object, such as an array.
    for (const std::string& path : {m_Path, runtime::AtomicFile::BackupPath(m_Path)}) {
        std::ifstream file(path, std::ios::binary);
        if (!file) continue;
        std::stringstream text;
        text << file.rdbuf();
        auto state = nlohmann::json::parse(text.str(), nullptr, false);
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
