#include <gtest/gtest.h>
#include <sqlite3.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <map>
#include <mutex>
#include <nlohmann/json.hpp>
#include <random>
#include <set>
#include <sstream>
#include <string>

#include "tests/hardening/ChildProcess.h"
#include "tests/hardening/DeliveryRuns.h"
#include "tests/support/TestEngine.h"

namespace hardening_test {
namespace {

namespace fs = std::filesystem;

// The levels that have a winning script, found in tests/levels.
std::vector<int> ScriptedLevels() {
    std::vector<int> levels;
    for (const auto& entry : fs::directory_iterator(fs::path(SourceDir()) / "tests/levels")) {
        std::string name = entry.path().filename().string();
        if (name.rfind("level_", 0) == 0 && entry.path().extension() == ".win")
            levels.push_back(std::stoi(name.substr(6)));
    }
    std::sort(levels.begin(), levels.end());
    return levels;
}

std::string ReadFile(const fs::path& path) {
    std::ifstream file(path, std::ios::binary);
    std::stringstream text;
    text << file.rdbuf();
    return text.str();
}

// What a saved key may hold: the value last known to be on disk and every value tried since.
struct KeyState {
    int known = 0;
    std::set<int> tried;
    bool Allows(int value) const { return value == known || tried.count(value) > 0; }
};

// The values the writer child said it read, tried and wrote, folded into the key states; a value
// it read at start must itself be one that was written before.
void Fold(const std::string& out, std::map<std::pair<std::string, std::string>, KeyState>& keys, std::string& problems) {
    std::istringstream lines(out);
    std::string line;
    while (std::getline(lines, line)) {
        std::istringstream words(line);
        std::string stage, file, key;
        int value = 0;
        if (!(words >> stage >> file >> key >> value)) continue;
        auto found = keys.find({file, key});
        if (stage == "start") {
            if (found != keys.end() && !found->second.Allows(value))
                problems += "the restarted game read " + file + "/" + key + " = " + std::to_string(value) +
                            ", a value never written; ";
            keys[{file, key}] = KeyState{value, {}};
        } else if (stage == "try") {
            keys[{file, key}].tried.insert(value);
        } else if (stage == "done") {
            keys[{file, key}] = KeyState{value, {}};
        }
    }
}

// Every save file (and backup) parses as {"format": N, "values": {...}} and no file was set aside
// as damaged; the tracked keys hold a value that was written.
std::string CheckSaves(const fs::path& dataDir, const std::map<std::pair<std::string, std::string>, KeyState>& keys,
                       int& player) {
    std::string problems;
    fs::path data = dataDir / "data";
    if (!fs::exists(data)) return problems;
    for (const auto& entry : fs::directory_iterator(data)) {
        std::string name = entry.path().filename().string();
        if (name.find(".damaged") != std::string::npos) problems += name + " was set aside as damaged; ";
        bool save = entry.path().extension() == ".json";
        bool backup = name.size() > 9 && name.compare(name.size() - 9, 9, ".json.bak") == 0;
        if (!save && !backup) continue;  // a ".tmp" left by a kill is never read as a save
        auto json = nlohmann::json::parse(ReadFile(entry.path()), nullptr, false);
        if (json.is_discarded() || !json.is_object() || !json.contains("format") || !json["format"].is_number_integer() ||
            !json.contains("values") || !json["values"].is_object()) {
            problems += name + " does not parse as a save file; ";
            continue;
        }
        if (!save) continue;
        std::string file = entry.path().stem().string();
        for (const auto& [key, state] : keys) {
            if (key.first != file) continue;
            const auto& values = json["values"];
            if (!values.contains(key.second)) continue;  // never written yet: the default applies
            if (!values[key.second].is_number_integer() || !state.Allows(values[key.second].get<int>()))
                problems += file + "/" + key.second + " holds " + values[key.second].dump() + ", last written " +
                            std::to_string(state.known) + "; ";
        }
        // Progression only grows, by at most one level per run.
        if (file == "LevelsData" && json["values"].contains("player")) {
            int now = json["values"]["player"].get<int>();
            if (now < player || now > player + 1)
                problems += "LevelsData/player went from " + std::to_string(player) + " to " + std::to_string(now) + "; ";
            player = now;
        }
    }
    return problems;
}

// The temporary files of writers that were killed and are still there: none once the game ran.
std::string StaleTemporaries(const fs::path& dataDir) {
    std::string names;
    for (const char* folder : {"data", "analytics"}) {
        if (!fs::exists(dataDir / folder)) continue;
        for (const auto& entry : fs::directory_iterator(dataDir / folder))
            if (entry.path().filename().string().find(".tmp-") != std::string::npos)
                names += entry.path().filename().string() + " ";
    }
    return names;
}

// Every analytics store opens and passes SQLite's integrity check.
std::string CheckStores(const fs::path& dataDir) {
    std::string problems;
    fs::path analytics = dataDir / "analytics";
    if (!fs::exists(analytics)) return problems;
    for (const auto& entry : fs::directory_iterator(analytics)) {
        if (entry.path().extension() != ".sqlite") continue;
        sqlite3* db = nullptr;
        std::string result;
        if (sqlite3_open_v2(entry.path().c_str(), &db, SQLITE_OPEN_READWRITE, nullptr) == SQLITE_OK) {
            sqlite3_exec(db, "PRAGMA integrity_check",
                         [](void* out, int, char** values, char**) {
                             *static_cast<std::string*>(out) += values[0] ? values[0] : "";
                             return 0;
                         },
                         &result, nullptr);
        }
        sqlite3_close(db);
        if (result != "ok") problems += entry.path().filename().string() + " fails its integrity check (" + result + "); ";
    }
    return problems;
}

std::string Winning(int level) {
    return ReadFile(fs::path(SourceDir()) / ("tests/levels/level_" + std::to_string(level) + ".win"));
}

// The game is killed at seeded random moments while it writes progression, analytics, coins,
// switches and store grants; after every kill it starts normally and reads only written values.
TEST(CrashSafetyTest, RandomKillsKeepEverySaveIntact) {
    constexpr unsigned kSeed = 20261223;
    constexpr int kKills = 60;
    // A loaded machine slows the calibration run more than later ones; runs go on until enough kills.
    constexpr int kMaxRuns = 150;
    std::mt19937 schedule(kSeed);
    std::vector<int> levels = ScriptedLevels();
    ASSERT_FALSE(levels.empty());

    testing_support::TempDir temp;
    fs::path dataDir = temp.Path() / "data-dir";
    std::map<std::pair<std::string, std::string>, KeyState> keys;
    int player = 1;
    int killedMidRun = 0;
    int writes = 0;
    // The two children: ropeguard winning a level in testing mode, and the save writer.
    auto launch = [&](int run, int level, const fs::path& dir, std::chrono::microseconds delay) {
        if (run % 2 == 0) {
            fs::path script = temp.Path() / "script.txt";
            std::ofstream(script) << Winning(level);
            return RunChild(RopeguardExe(), {"--headless", "--assets", AssetsDir(), "--data-dir", dir.string(), "--level",
                                             std::to_string(level), "--input", script.string(), "--frames", "1000"},
                            delay);
        }
        return RunChild(SAVE_WRITER_EXE, {dir.string(), std::to_string(level), std::to_string(run), "360"}, delay);
    };
    // Kill moments spread over a whole run of each child, however fast this build is. Levels differ
    // in frame cost, so the game's run is the slowest of a light, a middle and a late level.
    auto whole = [&](int kind, int level) {
        auto start = std::chrono::steady_clock::now();
        ChildResult calibration = launch(kind, level, temp.Path() / ("calibration" + std::to_string(kind) + "-" +
                                                                      std::to_string(level)),
                                         std::chrono::microseconds(0));
        EXPECT_EQ(calibration.exitCode, 0) << calibration.err;
        return std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::steady_clock::now() - start);
    };
    std::chrono::microseconds length[2] = {
        std::max({whole(0, levels.front()), whole(0, levels[levels.size() / 2]), whole(0, levels.back())}),
        whole(1, levels.front())};
    ASSERT_FALSE(HasFailure());
    int runs = 0;
    for (int run = 0; killedMidRun < kKills && run < kMaxRuns; ++run) {
        ++runs;
        int level = levels[schedule() % levels.size()];
        auto delay = std::chrono::microseconds(2000 + static_cast<long>(schedule() % 1000) * length[run % 2].count() * 95 / 100000);
        std::string label = "run " + std::to_string(run) + " (seed " + std::to_string(kSeed) + ", level " +
                            std::to_string(level) + ", kill after " + std::to_string(delay.count() / 1000) + " ms): ";
        ChildResult child = launch(run, level, dataDir, delay);
        if (run % 2 == 1) {
            std::string problems;
            Fold(child.out, keys, problems);
            for (size_t at = child.out.find("done "); at != std::string::npos; at = child.out.find("done ", at + 1)) ++writes;
            EXPECT_EQ(problems, "") << label;
        }
        if (child.killed) {
            ++killedMidRun;
        } else {
            // It finished before its kill moment: later moments of this child come sooner.
            length[run % 2] = length[run % 2] * 4 / 5;
        }
        EXPECT_TRUE(child.killed || child.exitCode == 0) << label << "ended on its own with " << child.exitCode
                                                         << " signal " << child.signal << "\n" << child.err;
        EXPECT_EQ(CheckSaves(dataDir, keys, player), "") << label << "after the kill";

        ChildResult restart = RunChild(RopeguardExe(), {"--headless", "--assets", AssetsDir(), "--data-dir",
                                                        dataDir.string(), "--frames", "20"});
        EXPECT_EQ(restart.exitCode, 0) << label << restart.err;
        EXPECT_NE(restart.err.find("' is loaded"), std::string::npos) << label << "no level was loaded:\n" << restart.err;
        EXPECT_EQ(restart.err.find("[error]"), std::string::npos) << label << restart.err;
        EXPECT_EQ(restart.err.find("[exception]"), std::string::npos) << label << restart.err;
        EXPECT_EQ(CheckSaves(dataDir, keys, player), "") << label << "after the restart";
        EXPECT_EQ(StaleTemporaries(dataDir), "") << label << "after the restart";
        EXPECT_EQ(CheckStores(dataDir), "") << label;
        if (HasFailure()) break;
    }
    std::cout << "whole runs take " << length[0].count() / 1000 << " ms (ropeguard) and " << length[1].count() / 1000
              << " ms (writer); " << runs << " runs, " << killedMidRun << " killed mid-run, " << writes
              << " coin/switch/store writes acknowledged, saved player level " << player << "\n";
    // The schedule must really interrupt runs, not only let them finish.
    EXPECT_GE(killedMidRun, 50);
    EXPECT_GT(player, 1) << "no level was ever won";
    EXPECT_FALSE(keys.empty()) << "the writer never wrote";
}

// The game is killed at random moments while it delivers to a loopback collector that takes its
// time to answer. Afterwards one clean run delivers the rest: no call is lost, and the only
// repeats the collector sees are whole batches that were in flight at a kill, sent again.
TEST(CrashSafetyTest, MidDeliveryKillsLoseNoCall) {
    constexpr unsigned kSeed = 20261225;
    constexpr int kRuns = 16;
    std::mt19937 schedule(kSeed);
    testing_support::TempDir temp;
    testing_support::LoopbackCollector collector;
    std::mt19937 holds(kSeed + 1);
    std::mutex holdsMutex;
    collector.SetHandler([&](const testing_support::CollectedRequest& request) {
        testing_support::CollectorAnswer answer = testing_support::LoopbackCollector::DefaultAnswer(request);
        std::lock_guard<std::mutex> lock(holdsMutex);
        answer.hold = static_cast<double>(holds() % 60) / 1000.0;
        return answer;
    });
    fs::path assets = DeliveringAssets(temp.Path(), collector.Url());
    fs::path dataDir = temp.Path() / "data-dir";
    fs::path script = temp.Path() / "script.txt";
    std::ofstream(script) << Winning(0);
    auto launch = [&](const fs::path& dir, std::chrono::microseconds delay) {
        return RunChild(RopeguardExe(), {"--headless", "--assets", assets.string(), "--data-dir", dir.string(), "--level", "0",
                                         "--input", script.string(), "--frames", "1000"},
                        delay);
    };
    auto start = std::chrono::steady_clock::now();
    ChildResult calibration = launch(temp.Path() / "calibration", std::chrono::microseconds(0));
    ASSERT_EQ(calibration.exitCode, 0) << calibration.err;
    auto length = std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::steady_clock::now() - start);
    const size_t calibrationRequests = collector.Requests().size();

    int killed = 0;
    for (int run = 0; run < kRuns; ++run) {
        auto delay = std::chrono::microseconds(2000 + static_cast<long>(schedule() % 1000) * length.count() / 1000);
        ChildResult child = launch(dataDir, delay);
        if (child.killed) ++killed;
        EXPECT_TRUE(child.killed || child.exitCode == 0) << "run " << run << ": " << child.err;
        EXPECT_EQ(CheckStores(dataDir), "") << "run " << run;
    }
    ChildResult last = RunChild(RopeguardExe(), {"--headless", "--assets", assets.string(), "--data-dir", dataDir.string(),
                                                 "--frames", "20"});
    ASSERT_EQ(last.exitCode, 0) << last.err;
    EXPECT_EQ(StaleTemporaries(dataDir), "");

    std::map<std::string, int> dumped;
    for (const auto& line : DumpLines(dataDir)) {
        if (line["service"] != "GameAnalytics") continue;
        EXPECT_NE(line["state"], "queued") << line.dump();
        if (line["state"] == "delivered") ++dumped[DumpedKey(line)];
    }
    std::vector<testing_support::CollectedRequest> requests = collector.Requests();
    requests.erase(requests.begin(), requests.begin() + static_cast<long>(calibrationRequests));
    std::string problems;
    std::map<std::string, int> collected = CollectedEvents(requests, problems);
    EXPECT_EQ(problems, "");
    for (const auto& [key, count] : dumped) EXPECT_GE(collected[key], count) << key << " was lost";
    // A repeat is a batch the collector got before, sent again from its first call on.
    std::vector<std::string> earlier;
    std::set<std::string> seen;
    int repeats = 0;
    for (const auto& request : requests) {
        if (request.path.find("/events") == std::string::npos) continue;
        auto body = nlohmann::json::parse(request.text, nullptr, false);
        if (!body.is_array()) continue;
        std::vector<std::string> events;
        for (const auto& event : body) events.push_back(event.dump());
        size_t known = 0;
        while (known < events.size() && seen.count(events[known]) > 0) ++known;
        for (size_t i = known; i < events.size(); ++i)
            EXPECT_EQ(seen.count(events[i]), 0u) << "a call repeated on its own: " << events[i];
        if (known > 0) {
            ++repeats;
            bool whole = false;
            for (const std::string& batch : earlier) {
                auto previous = nlohmann::json::parse(batch);
                if (previous.size() == known && std::equal(previous.begin(), previous.end(), body.begin())) whole = true;
            }
            EXPECT_TRUE(whole) << "a repeat that is not a whole earlier batch";
        }
        for (const std::string& event : events) seen.insert(event);
        earlier.push_back(body.dump());
    }
    std::cout << killed << " of " << kRuns << " runs killed, " << repeats << " batches sent again after a kill, "
              << dumped.size() << " distinct calls delivered\n";
    EXPECT_LE(repeats, killed);
    EXPECT_GE(killed, kRuns / 2);
}

}  // namespace
}  // namespace hardening_test
