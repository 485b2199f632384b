#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <thread>

#include "tests/hardening/ChildProcess.h"
#include "tests/support/TestEngine.h"

namespace hardening_test {

namespace {

namespace fs = std::filesystem;

std::string ReadFile(const fs::path& path) {
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// Waits until the file holds a text after a point; the point after it is returned, or npos.
size_t WaitFor(const fs::path& log, const std::string& text, size_t from, RunningChild& child) {
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    while (std::chrono::steady_clock::now() < until) {
        std::string all = ReadFile(log);
        if (size_t at = all.find(text, from); at != std::string::npos) return at + text.size();
        if (!child.Running()) return std::string::npos;
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return std::string::npos;
}

// Replaces a file the way editors do: written beside it, then moved over it.
void Replace(const fs::path& path, const std::string& text) {
    fs::path temporary = path.string() + ".new";
    std::ofstream(temporary) << text;
    fs::rename(temporary, path);
}

std::map<std::string, std::string> SavedFiles(const fs::path& dataDir) {
    std::map<std::string, std::string> files;
    if (!fs::exists(dataDir)) return files;
    for (const auto& entry : fs::recursive_directory_iterator(dataDir))
        if (entry.is_regular_file() && entry.path().extension() == ".json")
            files[fs::relative(entry.path(), dataDir).string()] = ReadFile(entry.path());
    return files;
}

}  // namespace

// A headless run with --watch takes in a level file changed while it runs and restarts the level
// with it; a data file change restarts it too and leaves the saved files as they were; a broken
// change is refused with the file, object, component and field, and the level runs on.
TEST(LiveReload, PicksUpChangesAndKeepsLevelOnError) {
    testing_support::TempDir temp;
    const fs::path assets = temp.Path() / "assets";
    fs::copy(AssetsDir(), assets, fs::copy_options::recursive);
    const fs::path log = temp.Path() / "run.log";
    const fs::path data = temp.Path() / "data";
    RunningChild child(RopeguardExe(),
                       {"--headless", "--watch", "--level", "0", "--frames", "2000000000", "--seed", "1", "--assets",
                        assets.string(), "--data-dir", data.string(), "--log", log.string()},
                       (temp.Path() / "out.txt").string());
    size_t at = WaitFor(log, "Level 'Level0' is loaded", 0, child);
    ASSERT_NE(at, std::string::npos) << ReadFile(temp.Path() / "out.txt");

    const fs::path level = assets / "templates/levels/Level0.json";
    nlohmann::ordered_json description = nlohmann::ordered_json::parse(ReadFile(level));
    description["name"] = "Level0b";
    Replace(level, description.dump(2));
    at = WaitFor(log, "Reloaded templates/levels/Level0.json", at, child);
    ASSERT_NE(at, std::string::npos) << ReadFile(log);
    at = WaitFor(log, "Level 'Level0b' is loaded", at, child);
    ASSERT_NE(at, std::string::npos) << ReadFile(log);

    // A data asset: read afresh for the restart, the saved progress as it was.
    auto saved = SavedFiles(data);
    const fs::path runner = assets / "data/characters/RunnerSettings.json";
    nlohmann::ordered_json settings = nlohmann::ordered_json::parse(ReadFile(runner));
    settings["_characterData"]["movingSpeed"] = 7;
    std::ofstream(runner) << settings.dump(2);
    at = WaitFor(log, "Reloaded data/characters/RunnerSettings.json", at, child);
    ASSERT_NE(at, std::string::npos) << ReadFile(log);
    at = WaitFor(log, "Level 'Level0b' is loaded", at, child);
    ASSERT_NE(at, std::string::npos) << ReadFile(log);
    EXPECT_EQ(SavedFiles(data), saved);

    // Broken: an unknown field in the runner's component.
    for (auto& child : description["children"])
        if (child.value("id", "") == "runner")
            for (auto& component : child["components"])
                if (component["type"] == "Player") component["_sped"] = 3;
    Replace(level, description.dump(2));
    at = WaitFor(log, "Reload refused", at, child);
    ASSERT_NE(at, std::string::npos) << ReadFile(log);
    std::string rest = ReadFile(log).substr(at);
    std::string line = rest.substr(0, rest.find('\n'));
    for (const char* part : {"templates/levels/Level0.json", "'runner'", "'Player'", "'_sped'", "unknown field"})
        EXPECT_NE(line.find(part), std::string::npos) << part << " not in: " << line;
    // The level runs on as it was: no restart, no crash.
    std::this_thread::sleep_for(std::chrono::milliseconds(500));
    EXPECT_TRUE(child.Running());
    EXPECT_EQ(ReadFile(log).find("is loaded", at), std::string::npos) << ReadFile(log).substr(at);
    ChildResult ended = child.Stop();
    EXPECT_TRUE(ended.killed) << "ended on its own, exit code " << ended.exitCode;
}

}  // namespace hardening_test
