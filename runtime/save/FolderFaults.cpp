/*
 * Turns failed writes into one log line per folder and errno value, remembered in process-wide
 * state until Reset. Trailing slashes are trimmed first, so "saves" and "saves/" count as one
 * folder.
 */
#include "runtime/save/FolderFaults.h"

#include <cerrno>
#include <cstring>
#include <set>

#include "runtime/log/Log.h"

namespace runtime {

namespace {
struct State {
    std::string dataFolder;
    std::set<std::string> reported;
};

State& TheState() {
    static State s_State;
    return s_State;
}

// The size check keeps the root folder "/" from becoming empty.
std::string Trimmed(std::string folder) {
    while (folder.size() > 1 && folder.back() == '/') folder.pop_back();
    return folder;
}
}  // namespace

void FolderFaults::SetDataFolder(const std::string& folder) { TheState().dataFolder = Trimmed(folder); }

bool FolderFaults::FolderWide(int code) {
    return code == EROFS || code == ENOSPC || code == EDQUOT || code == ENOTDIR || code == EACCES || code == EPERM;
}

bool FolderFaults::Report(const std::string& folder, int code) {
    State& state = TheState();
    std::string named = Trimmed(folder);
    const std::string& data = state.dataFolder;
    // The added slash keeps siblings apart: with data folder "/a/data", "/a/data/saves" is
    // reported as "/a/data", but "/a/data2" under its own name.
    if (!data.empty() && (named == data || named.rfind(data + "/", 0) == 0)) named = data;
    if (!state.reported.insert(named + '\n' + std::to_string(code)).second) return false;
    Log::Error("The data folder '" + named + "' cannot be written (" + std::strerror(code) +
               "): the game goes on, keeps in memory what it could not write and writes it at the next "
               "change, pause or exit.");
    return true;
}

// The data folder stays set; only the reported pairs go.
void FolderFaults::Reset() { TheState().reported.clear(); }

}  // namespace runtime
