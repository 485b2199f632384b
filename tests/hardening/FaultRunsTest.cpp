/*
 * Starts the game as a child process on damaged saves, assets, locks and input scripts, and checks
 * that it reports the trouble instead of crashing. A test lays out its files under the fixture's
 * temporary folder, calls Play, then judges the run by its signal, exit code and error output, and
 * in some tests by the files left behind. The expected texts are pieces of the game's own
 * messages, so rewording a message means changing them here too.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <future>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "tests/hardening/ChildProcess.h"
#include "tests/support/TestEngine.h"

namespace hardening_test {
namespace {

namespace fs = std::filesystem;

// Binary mode keeps the bytes as they are, so an edited file differs only where the edit was made.
// A file that cannot be opened reads as empty text.
std::string ReadFile(const fs::path& path) {
    std::ifstream file(path, std::ios::binary);
    std::stringstream text;
    text << file.rdbuf();
    return text.str();
}

void WriteFile(const fs::path& path, const std::string& text) {
    // Lets a test plant a save in a data folder that no run has created yet.
    fs::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary | std::ios::trunc) << text;
}

// Replaces the first occurrence of a text in a file.
void Edit(const fs::path& path, const std::string& from, const std::string& to) {
    std::string text = ReadFile(path);
    size_t at = text.find(from);
    // ASSERT leaves only this function, which must therefore return void; the calling test goes on
    // with the failure recorded.
    ASSERT_NE(at, std::string::npos) << from << " is not in " << path;
    text.replace(at, from.size(), to);
    WriteFile(path, text);
}

// Counts occurrences of the tag, which equals the number of lines as long as a line carries it
// once.
int ErrorLines(const std::string& err) {
    int lines = 0;
    for (size_t at = err.find("[error]"); at != std::string::npos; at = err.find("[error]", at + 1)) ++lines;
    return lines;
}

// The first level's winning script, then the win panel's NEXT button: it can only be tapped
// when the win panel is on screen.
fs::path WinThenNext(const fs::path& folder) {
    fs::path script = folder / "win-next.txt";
    // The tap is appended straight after the winning script, which therefore has to end in a
    // newline. At 10.0 s it leaves a second for the next level to load in the 11 second runs.
    WriteFile(script, ReadFile(fs::path(SourceDir()) / "tests/levels/level_0.win") + "10.0 tap-ui NextButton\n");
    return script;
}

// Fixture that holds the folders of one test and starts the game on them. Cases looped over inside
// a test share these folders, so a case that needs a fresh start must clear them itself.
class FaultRuns : public ::testing::Test {
protected:
    // Only names the path. Nothing is created here, since some tests need a file in its place or a
    // folder prepared beforehand.
    fs::path Data() const { return m_Temp.Path() / "player"; }
    ChildResult Play(const fs::path& data, const std::vector<std::string>& more = {}) {
        std::vector<std::string> args{"--headless", "--data-dir", data.string(), "--assets", m_Assets.string()};
        args.insert(args.end(), more.begin(), more.end());
        return RunChild(RopeguardExe(), args);
    }

    testing_support::TempDir m_Temp;
    // The project's own assets, for reading only; a test that damages assets first points this at
    // a copy.
    fs::path m_Assets = AssetsDir();
};

// A save that cannot be written stops nothing: the level is won, its panel shows and the next
// level loads; the run then fails, naming what it could not write.
TEST_F(FaultRuns, UnwritableProgressWinsThenFails) {
    struct Case {
        const char* storage;
        std::function<void(const fs::path&)> prepare;
        const char* named;
    };
    // The first case blocks a single file by putting a folder at its path. The second blocks
    // everything, because no subfolder can be made beneath a plain file.
    const std::vector<Case> cases{
        {"the progression file is a folder", [](const fs::path& data) { fs::create_directories(data / "data/LevelsData.json"); },
         "LevelsData.json"},
        {"the data folder is a file", [](const fs::path& data) { WriteFile(data, "not a folder"); }, "cannot be written"},
    };
    for (const Case& c : cases) {
        // Removes what the previous case left, whether that is a folder or a file.
        fs::remove_all(Data());
        c.prepare(Data());
        ChildResult run = Play(Data(), {"--input", WinThenNext(m_Temp.Path()).string(), "--seconds", "11"});
        ASSERT_FALSE(run.signalled) << c.storage << ": signal " << run.signal << "\n" << run.err;
        EXPECT_NE(run.exitCode, 0) << c.storage;
        // The script's last tap needs the win panel, so a complaint about the input script means
        // the level was not won or the panel did not open.
        EXPECT_EQ(run.err.find("input script"), std::string::npos) << c.storage << ": the win panel never showed\n" << run.err;
        EXPECT_NE(run.err.find("Level 'Level1' is loaded"), std::string::npos) << c.storage << "\n" << run.err;
        EXPECT_NE(run.err.find(c.named), std::string::npos) << c.storage << "\n" << run.err;
        // The failure must be reported once for the whole run, not again for each further attempt
        // to save.
        EXPECT_EQ(ErrorLines(run.err), 1) << c.storage << "\n" << run.err;
    }
}

// A second instance on a data folder in use is refused before it touches a save; the first one's
// progress is written whole.
TEST_F(FaultRuns, SecondInstanceOnOneFolderIsRefused) {
    // The launch policy forces a real thread; a deferred call would not start the first game until
    // get() and the two would never overlap.
    auto first = std::async(std::launch::async, [&] {
        return Play(Data(), {"--input", WinThenNext(m_Temp.Path()).string(), "--seconds", "11"});
    });
    // The first instance holds the lock from its start until it ends.
    for (int i = 0; i < 200 && !fs::exists(Data() / "analytics"); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(20));
    // The wait above ends when the first run has made its analytics folder, or after 200 × 20 ms =
    // 4 s at the latest.
    ChildResult second = Play(Data(), {"--seconds", "1"});
    ChildResult won = first.get();
    ASSERT_FALSE(second.signalled) << second.err;
    EXPECT_NE(second.exitCode, 0);
    EXPECT_NE(second.err.find("'" + Data().string() + "' is in use"), std::string::npos) << second.err;
    EXPECT_EQ(won.exitCode, 0) << won.err;
    // With exceptions turned off, a half-written file comes back as a discarded value and fails
    // the next check cleanly.
    auto saved = nlohmann::json::parse(ReadFile(Data() / "data/LevelsData.json"), nullptr, false);
    ASSERT_FALSE(saved.is_discarded());
    // The saves planted further down pair id 2 with player 3 and load Level2; one win, which leads
    // to Level1, leaves player at 2.
    EXPECT_EQ(saved["values"]["player"], 2);
}

// A lock that cannot be taken for another reason stops the game too, naming the folder: without
// it a second instance would run unnoticed.
TEST_F(FaultRuns, UnusableLockStopsTheGame) {
    // A folder at the lock's path cannot be opened as a file for writing, which is a different
    // failure from a lock held by another instance.
    fs::create_directories(Data() / "instance.lock");
    ChildResult run = Play(Data(), {"--frames", "5"});
    ASSERT_FALSE(run.signalled) << run.err;
    EXPECT_NE(run.exitCode, 0);
    EXPECT_NE(run.err.find("cannot lock the data folder '" + Data().string() + "'"), std::string::npos)
        << run.err;
    EXPECT_FALSE(fs::exists(Data() / "data")) << "no save was touched";
}

// Files made to hurt the loaders are refused quickly, naming the file (and field), never crash
// the game and never pass as a success.
TEST_F(FaultRuns, HostileFilesAreRefusedNamingTheFile) {
    // Here file is a label for failure messages, not a path. The make function damages the copied
    // assets or plants a save, and every entry of named must appear in the error output.
    struct Case {
        const char* file;
        std::function<void(const fs::path& assets, const fs::path& data)> make;
        std::vector<std::string> named;
        // Text the messages must never show.
        std::string secret = "";
    };
    // As many closing as opening brackets, so the JSON is well formed and only its depth can be
    // the reason for refusal.
    const std::string deep(10000, '[');
    const std::string shallow(10000, ']');
    // Edit searches the shipped settings for exactly this text, so the two have to change
    // together.
    const std::string secret = "RGTENJIN0PLACEHOLDER0KEY00000000";
    const std::vector<Case> cases{
        {"a 50 MB level",
         [](const fs::path& assets, const fs::path&) {
             // 50 << 20 is 52,428,800 characters, placed inside a valid string so that size alone
             // is at fault.
             Edit(assets / "templates/levels/Level0.json", "\"name\"", "\"pad\": \"" + std::string(50 << 20, 'x') + "\", \"name\"");
         },
         {"templates/levels/Level0.json", "larger than"}},
        {"children nested 10 000 deep",
         [](const fs::path& assets, const fs::path&) {
             // Builds 10,000 objects, each the only child of the one before. The comma added after
             // them keeps the level's original children valid.
             std::string nested;
             for (int i = 0; i < 10000; ++i) nested += "{\"children\": [";
             for (int i = 0; i < 10000; ++i) nested += "]}";
             Edit(assets / "templates/levels/Level0.json", "\"children\": [", "\"children\": [" + nested + ",");
         },
         {"templates/levels/Level0.json", "nested deeper than"}},
        {"an array nested 10 000 deep in a component",
         [&](const fs::path& assets, const fs::path&) {
             Edit(assets / "templates/levels/Level0.json", "\"_speed\"", "\"_deep\": " + deep + shallow + ", \"_speed\"");
         },
         {"templates/levels/Level0.json", "nested deeper than"}},
        {"a settings file broken inside the key",
         [&](const fs::path& assets, const fs::path&) {
             // The file receives \q, which is not a JSON escape, so parsing stops in the middle of
             // the key. Parser errors tend to quote the text last read, hence the check that the
             // key's first 20 characters stay out of the output.
             Edit(assets / "resources/AppsSettings.json", secret, "RGTENJIN0PLACEHOLDER\\q0KEY00000000");
         },
         {"resources/AppsSettings.json", "malformed JSON"},
         "RGTENJIN0PLACEHOLDER"},
        {"an empty level group",
         [](const fs::path& assets, const fs::path&) {
             std::string text = ReadFile(assets / "data/levels/LevelsContainer.json");
             // Cuts from the first bracket after _levels to the next closing one, both included,
             // which relies on no entry containing a closing bracket of its own.
             size_t from = text.find('[', text.find("\"_levels\""));
             text.replace(from, text.find(']', from) - from + 1, "[]");
             WriteFile(assets / "data/levels/LevelsContainer.json", text);
         },
         {"data/levels/LevelsContainer.json", "_levels"}},
        {"a runner that does not run",
         [](const fs::path& assets, const fs::path&) {
             // Puts a minus before the number, so a speed of 5 would become -5: valid JSON with an
             // unusable value.
             Edit(assets / "templates/levels/Level0.json", "\"_speed\": ", "\"_speed\": -");
         },
         {"templates/levels/Level0.json", "_speed"}},
        {"a level without its info",
         [](const fs::path& assets, const fs::path&) {
             // The comma goes along with the field, so the file still parses and the loader gets
             // as far as noticing the missing reference.
             Edit(assets / "templates/levels/Level0.json", "\"type\": \"Level\",", "\"type\": \"Level\"");
             Edit(assets / "templates/levels/Level0.json", "\"_levelInfo\": \"data/levels/LevelInfo0.json\"", "");
         },
         {"templates/levels/Level0.json", "_levelInfo"}},
        {"a saved field without its file name",
         [](const fs::path& assets, const fs::path&) {
             Edit(assets / "templates/levels/Level0.json", "\"m_FileName\": \"Tutorial\"",
                  "\"m_FileName\": \"\"");
         },
         {"templates/levels/Level0.json", "m_FileName"}},
        {"two tapped objects of one name",
         [](const fs::path& assets, const fs::path&) {
             Edit(assets / "templates/levels/Level0.json", "\"name\": \"RopeB\"", "\"name\": \"RopeA\"");
         },
         {"templates/levels/Level0.json", "'RopeA'"}},
        {"a save nested 100 000 deep",
         [](const fs::path&, const fs::path& data) {
             // The outer object and its format number are ordinary; only the value of id is too
             // deep.
             WriteFile(data / "data/LevelsData.json",
                       "{\"format\":1,\"values\":{\"id\":" + std::string(100000, '[') + std::string(100000, ']') + "}}");
         },
         {"data/LevelsData.json", "nested deeper than"}},
        {"a save of a newer format",
         [](const fs::path&, const fs::path& data) {
             // The values themselves look usable, so the format number alone must cause the
             // refusal.
             WriteFile(data / "data/LevelsData.json", "{\"format\":99,\"values\":{\"id\":3,\"player\":4}}");
         },
         {"data/LevelsData.json", "newer"}},
    };
    for (const Case& c : cases) {
        fs::path assets = m_Temp.Path() / "assets";
        // Each case starts from clean assets and no saves, so damage does not pile up. The copy
        // also needs its target gone, as it is not told to overwrite.
        fs::remove_all(assets);
        fs::copy(AssetsDir(), assets, fs::copy_options::recursive);
        fs::remove_all(Data());
        c.make(assets, Data());
        m_Assets = assets;
        auto started = std::chrono::steady_clock::now();
        ChildResult run = Play(Data(), {"--frames", "30"});
        double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
        // Output is cut to 2000 characters because a message about such input could be enormous.
        ASSERT_FALSE(run.signalled) << c.file << ": signal " << run.signal << "\n" << run.err.substr(0, 2000);
        EXPECT_NE(run.exitCode, 0) << c.file;
        for (const std::string& part : c.named)
            EXPECT_NE(run.err.find(part), std::string::npos) << c.file << ": no " << part << " in\n" << run.err.substr(0, 2000);
        if (!c.secret.empty()) {
            EXPECT_EQ(run.err.find(c.secret), std::string::npos) << c.file << "\n" << run.err;
        }
        // A generous limit that includes starting the process; it is there to catch loaders that
        // grind through the input.
        EXPECT_LT(seconds, 20.0) << c.file;
    }
}

// A refused save, or a folder in its place, leaves the game on its backup, never half read.
TEST_F(FaultRuns, RefusedSaveFallsBackToItsBackup) {
    // The two saves name different levels, so the one that loads shows which was read: id 3 is in
    // the refused save, id 2 in the backup.
    WriteFile(Data() / "data/LevelsData.json", "{\"format\":99,\"values\":{\"id\":3,\"player\":4}}");
    WriteFile(Data() / "data/LevelsData.json.bak", "{\"format\":1,\"values\":{\"id\":2,\"player\":3}}");
    ChildResult run = Play(Data(), {"--frames", "30"});
    ASSERT_FALSE(run.signalled) << run.err;
    EXPECT_NE(run.err.find("Level 'Level2' is loaded"), std::string::npos) << run.err;
    // The refused save must survive byte for byte under a new name, so a newer game could still
    // use it.
    EXPECT_EQ(ReadFile(Data() / "data/LevelsData.json.newer"), "{\"format\":99,\"values\":{\"id\":3,\"player\":4}}");

    fs::remove_all(Data());
    // Now the save's path is occupied by a folder, and the same backup has to be found.
    fs::create_directories(Data() / "data/LevelsData.json");
    WriteFile(Data() / "data/LevelsData.json.bak", "{\"format\":1,\"values\":{\"id\":2,\"player\":3}}");
    ChildResult folder = Play(Data(), {"--frames", "30"});
    ASSERT_FALSE(folder.signalled) << folder.err;
    EXPECT_NE(folder.err.find("Level 'Level2' is loaded"), std::string::npos) << folder.err;
}

// A script that is misread or cut short would otherwise let a run pass without having played it.
// Covers times the parser must reject and a line the run ends before reaching.
TEST_F(FaultRuns, ScriptsRefusedOrNeverReachedFailTheRun) {
    struct Case {
        const char* script;
        std::string seconds;
        const char* named;
    };
    // 1e300 is a finite number but no usable time, and 0x10 is hexadecimal, which C's strtod would
    // accept as 16. In the last case the run ends at 2 s, before the tap due at 5 s.
    const std::vector<Case> cases{
        {"1e300 tap-ui StartButton\n", "1", "'1e300'"},
        {"0x10 tap-ui StartButton\n", "1", "'0x10'"},
        {"0.5 tap-ui StartButton\n5.0 tap RopeA\n", "2", "line 2 at 5 s was never reached"},
    };
    for (const Case& c : cases) {
        fs::path script = m_Temp.Path() / "script.txt";
        WriteFile(script, c.script);
        ChildResult run = Play(Data(), {"--input", script.string(), "--seconds", c.seconds});
        EXPECT_NE(run.exitCode, 0) << c.script;
        // Matching the quoted time or the line number shows that the message points at the
        // offending entry, not just that the run failed.
        EXPECT_NE(run.err.find(c.named), std::string::npos) << c.script << "\n" << run.err;
    }
}

}  // namespace
}  // namespace hardening_test
