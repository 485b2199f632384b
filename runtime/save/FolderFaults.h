#pragma once

#include <string>

namespace runtime {

// Reports folders that cannot be written (read-only or full storage, a file where a folder
// should be), once per folder and reason. Folders inside the data folder are reported as the
// data folder, so that its saves and stores failing for one reason make one line together.
class FolderFaults {
public:
    // The folder every save and store lives in (ropeguard's --data-dir); empty: none.
    static void SetDataFolder(const std::string& folder);
    // True for reasons that hold for every file of a folder (an errno value).
    static bool FolderWide(int code);
    // Logs that the folder cannot be written for the reason (an errno value); false when that
    // was logged already.
    static bool Report(const std::string& folder, int code);
    // Forgets what was logged (a test starting afresh).
    static void Reset();
};

}  // namespace runtime
