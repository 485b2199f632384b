#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "apps/clients/SqliteEventQueue.h"
#include "tests/hardening/ChildProcess.h"
#include "tests/support/TestEngine.h"

namespace app_test {
namespace {

namespace fs = std::filesystem;
using hardening_test::AssetsDir;
using hardening_test::ChildEmulator;
using hardening_test::ChildResult;
using hardening_test::RopeguardExe;
using hardening_test::RunChild;
using hardening_test::RunNativeChild;

// Sets or clears environment variables for the children of one test, restoring them afterwards.
class ScopedEnv {
public:
    // An empty optional means the variable is to be unset, which differs from setting it to an
    // empty string.
    explicit ScopedEnv(const std::map<std::string, std::optional<std::string>>& values) {
        for (const auto& [name, value] : values) {
            const char* old = std::getenv(name.c_str());
            // The value is copied before Set runs, because changing the environment may invalidate
            // the pointer getenv returned. Variables that were absent are remembered as empty, so
            // the destructor unsets them again.
            m_Saved[name] = old ? std::optional<std::string>(old) : std::nullopt;
            Set(name, value);
        }
    }
    ~ScopedEnv() {
        for (const auto& [name, value] : m_Saved) Set(name, value);
    }
    // A copy would restore the environment twice, the first time while the test still needs the
    // changed values.
    ScopedEnv(const ScopedEnv&) = delete;
    ScopedEnv& operator=(const ScopedEnv&) = delete;

private:
    static void Set(const std::string& name, const std::optional<std::string>& value) {
        if (value)
            ::setenv(name.c_str(), value->c_str(), 1);
        else
            ::unsetenv(name.c_str());
    }
    std::map<std::string, std::optional<std::string>> m_Saved;
};

// A machine without a display server and without a chosen video driver.
ScopedEnv NoDisplay() {
    // Returning by value works although copying is deleted, because the returned temporary is
    // built directly in the caller's variable. The caller must keep it in a named variable, or the
    // environment is restored at once.
    return ScopedEnv({{"DISPLAY", std::nullopt}, {"WAYLAND_DISPLAY", std::nullopt}, {"SDL_VIDEODRIVER", std::nullopt}});
}

// Counts newline characters, so a last line without one is not counted: "a\nb" gives 1.
size_t Lines(const std::string& text) {
    size_t lines = 0;
    for (char c : text) lines += c == '\n';
    return lines;
}

TEST(CommandLine, NoDisplayWithoutLimitSaysWhatToPass) {
    ScopedEnv env = NoDisplay();
    testing_support::TempDir data;
    // The second round passes an option that sets no limit on the run, so it has to be refused
    // just like the bare command line.
    for (const std::vector<std::string>& extra : {std::vector<std::string>{}, {"--level", "0"}}) {
        std::vector<std::string> args{"--assets", AssetsDir(), "--data-dir", data.Path().string()};
        args.insert(args.end(), extra.begin(), extra.end());
        ChildResult run = RunChild(RopeguardExe(), args);
        EXPECT_FALSE(run.killed) << "ran on without a display";
        EXPECT_NE(run.exitCode, 0);
        // Searching backwards from position 0 can only match at the very start, so this checks
        // that the message opens the output.
        EXPECT_EQ(run.err.rfind("ropeguard: no display", 0), 0u) << run.err;
        EXPECT_EQ(Lines(run.err), 1u) << run.err;
        for (const char* option : {"--frames", "--seconds", "--headless"})
            EXPECT_NE(run.err.find(option), std::string::npos) << option << " not named: " << run.err;
    }
}

TEST(CommandLine, NoDisplayWithLimitRendersOffscreen) {
    ScopedEnv env = NoDisplay();
    testing_support::TempDir data;
    ChildResult run = RunChild(RopeguardExe(), {"--assets", AssetsDir(), "--data-dir", data.Path().string(), "--frames", "3"});
    // Skipping comes before the exit code check, because a machine without offscreen GL would
    // otherwise count as a failure.
    if (run.err.find("cannot create an OpenGL ES") != std::string::npos) GTEST_SKIP() << "no offscreen GL here";
    EXPECT_EQ(run.exitCode, 0) << run.err;
    EXPECT_NE(run.err.find("No display here: rendering offscreen"), std::string::npos) << run.err;
    EXPECT_NE(run.err.find("Video: offscreen"), std::string::npos) << run.err;
    // Falling back to offscreen must also leave no complaint about this variable in the output.
    EXPECT_EQ(run.err.find("XDG_RUNTIME_DIR"), std::string::npos) << run.err;
}

// With video the clocks follow real time; --fixed-step makes a second exactly 60 frames, so a
// screenshot at --seconds S shows the same moment on a fast or a slow machine.
TEST(CommandLine, FixedStepMakesASecondSixtyFrames) {
    ScopedEnv env = NoDisplay();
    testing_support::TempDir data;
    ChildResult run = RunChild(RopeguardExe(), {"--assets", AssetsDir(), "--data-dir", data.Path().string(), "--offscreen",
                                                "--fixed-step", "--seconds", "1"});
    if (run.err.find("cannot create an OpenGL ES") != std::string::npos) GTEST_SKIP() << "no offscreen GL here";
    EXPECT_EQ(run.exitCode, 0) << run.err;
    EXPECT_NE(run.err.find("Video: 60 frames"), std::string::npos) << run.err;
}

// A headless --level run from the executable's own folder, without --assets: the game finds its
// assets, the log names the played level, and the services' start-up chatter waits for --verbose.
TEST(CommandLine, LevelRunFromItsOwnFolderSaysWhatItPlays) {
    ScopedEnv env({{"ROPEGUARD_ASSETS", std::nullopt}, {"ROPEGUARD_QUIET_LOG", std::nullopt}});
    testing_support::TempDir data;
    const fs::path exe = fs::absolute(RopeguardExe());
    for (bool verbose : {false, true}) {
        std::string emulator;
        for (const std::string& word : ChildEmulator()) emulator += word + " ";
        std::string command = "cd '" + exe.parent_path().string() + "' && " + emulator + "./" + exe.filename().string() +
                              " --headless --frames 5 --level 3 --data-dir '" + data.Path().string() + "'";
        if (verbose) command += " --verbose";
        // The shell is the host's own: it runs without the emulator, the game through it.
        ChildResult run = RunNativeChild("/bin/sh", {"-c", command});
        EXPECT_EQ(run.exitCode, 0) << run.err;
        EXPECT_NE(run.err.find("Level 'Level3' is loaded (level index 3, testing mode)"), std::string::npos) << run.err;
        for (const char* chatter : {"The ADS is intialized", "Events is initialized", "The apps is initialized"})
            EXPECT_EQ(run.err.find(chatter) != std::string::npos, verbose) << chatter << ": " << run.err;
    }
}

TEST(CommandLine, AnalyticsDumpRefusesWhatItCannotRead) {
    testing_support::TempDir temp;
    const fs::path data = temp.Path() / "data";
    {
        // The inner scope destroys the queue, and with it its hold on the store, before the child
        // reads the same file.
        apps::clients::SqliteEventQueue queue((data / "analytics" / "GameAnalytics.sqlite").string(), {});
        apps::clients::QueuedEvent event;
        event.call = "initialize";
        event.session = "s";
        event.payload = "{}";
        queue.Push(event);
    }
    ChildResult good = RunChild(RopeguardExe(), {"--analytics-dump", "--data-dir", data.string()});
    EXPECT_EQ(good.exitCode, 0) << good.err;
    // One pushed event gives exactly one line, which also serves as the reference for the broken
    // run below.
    EXPECT_EQ(Lines(good.out), 1u) << good.out;

    // Each unreadable store is named in one line; the readable service is still listed.
    temp.Write("data/analytics/AppMetrica.sqlite", "not a database at all, only text");
    // A folder where a database file is expected gives a second kind of unreadable store, beside
    // the text file above.
    fs::create_directories(data / "analytics" / "Tenjin.sqlite");
    ChildResult broken = RunChild(RopeguardExe(), {"--analytics-dump", "--data-dir", data.string()});
    EXPECT_NE(broken.exitCode, 0);
    // Both failures have to share this single line, and the loop below looks for each part of it.
    EXPECT_EQ(Lines(broken.err), 1u) << broken.err;
    for (const char* message : {"cannot read the AppMetrica store", "not a database", "cannot read the Tenjin store"})
        EXPECT_NE(broken.err.find(message), std::string::npos) << broken.err;
    // Standard output must match the earlier run exactly: failures go to the error stream and do
    // not disturb the listing.
    EXPECT_EQ(broken.out, good.out);

    // A data folder that does not exist is refused, and not made.
    const fs::path missing = temp.Path() / "missing";
    ChildResult none = RunChild(RopeguardExe(), {"--analytics-dump", "--data-dir", missing.string()});
    EXPECT_NE(none.exitCode, 0);
    EXPECT_NE(none.err.find("no data folder at"), std::string::npos) << none.err;
    EXPECT_FALSE(fs::exists(missing));
}

}  // namespace
}  // namespace app_test
