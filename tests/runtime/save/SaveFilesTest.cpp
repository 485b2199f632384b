/*
 * Exercises keyed saving to a JSON file, from plain round trips to damaged files and writers
 * killed in the middle of their work. The fixture supplies a temporary path and collects error log
 * lines, so a test can state both the value read and how many complaints it cost. Three
 * neighbouring files matter: the save itself, a .bak with the version before it and a .damaged
 * copy of a refused one. A backup exists only after a second write, so the damage tests save twice
 * before they break anything.
 */
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <random>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "runtime/log/Log.h"
#include "runtime/save/AtomicFile.h"
#include "runtime/save/SaveFiles.h"
#include "tests/support/TestEngine.h"

using runtime::SaveFiles;
namespace fs = std::filesystem;

namespace {

// Checks no stream state: a file that cannot be opened gives an empty string, which then fails the
// caller's parse or comparison.
std::string Read(const fs::path& path) {
    std::ifstream in(path);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

class SaveFilesTest : public ::testing::Test {
protected:
    void SetUp() override {
        runtime::Log::SetEchoToStderr(false);
        // The callback captures this, so TearDown has to unsubscribe before the fixture and its
        // m_Errors go away.
        m_Token = runtime::Log::Subscribe(
            [this](const std::string& text, const std::string&, runtime::LogKind kind) {
                if (kind == runtime::LogKind::Error) m_Errors.push_back(text);
            });
    }
    void TearDown() override { runtime::Log::Unsubscribe(m_Token); }
    // The fixture does not create the data folder; the first save has to.
    std::string Path() const { return (m_Dir.Path() / "data" / "save.json").string(); }

    testing_support::TempDir m_Dir;
    std::vector<std::string> m_Errors;
    int m_Token = 0;
};

TEST_F(SaveFilesTest, WritesVersionedFileKeepsOtherKeys) {
    EXPECT_FALSE(SaveFiles::HasKey("a", Path()));
    EXPECT_EQ(SaveFiles::LoadInt("a", Path(), 7), 7);
    SaveFiles::SaveInt("a", 1, Path());
    SaveFiles::SaveString("name", "rope", Path());
    // This third write pushes the second state into the backup, which is why a is 1 there while
    // the file says 2.
    SaveFiles::SaveInt("a", 2, Path());

    auto document = nlohmann::json::parse(Read(Path()));
    EXPECT_EQ(document["format"], SaveFiles::kFormatVersion);
    EXPECT_EQ(document["values"]["a"], 2);
    EXPECT_EQ(document["values"]["name"], "rope");
    EXPECT_EQ(SaveFiles::LoadString("name", Path(), ""), "rope");
    EXPECT_TRUE(SaveFiles::HasKey("name", Path()));
    // The previous good version is kept.
    EXPECT_EQ(nlohmann::json::parse(Read(Path() + ".bak"))["values"]["a"], 1);
}

TEST_F(SaveFilesTest, TypedValuesAndMismatches) {
    SaveFiles::SaveInt("int", -5, Path());
    SaveFiles::SaveFloat("float", 0.25f, Path());
    SaveFiles::SaveBool("flag", true, Path());
    // 2^40 does not fit an int, which the LoadInt check on this key below relies on.
    SaveFiles::SaveInt64("big", int64_t(1) << 40, Path());
    SaveFiles::SaveJson("record", "{\"headSize\":10,\"headRange\":0}", Path());
    EXPECT_EQ(SaveFiles::LoadInt("int", Path(), 0), -5);
    EXPECT_FLOAT_EQ(SaveFiles::LoadFloat("float", Path(), 0.f), 0.25f);
    EXPECT_TRUE(SaveFiles::LoadBool("flag", Path(), false));
    // The text is not returned verbatim: the keys come back in alphabetical order, so headRange
    // now precedes headSize.
    EXPECT_EQ(SaveFiles::LoadJson("record", Path()), "{\"headRange\":0,\"headSize\":10}");
    EXPECT_EQ(SaveFiles::LoadJson("none", Path()), std::nullopt);
    EXPECT_TRUE(m_Errors.empty());

    // A value of another type, or one outside 32 bits, reads as the default with an error line.
    EXPECT_EQ(SaveFiles::LoadInt("flag", Path(), 3), 3);
    EXPECT_EQ(SaveFiles::LoadInt("big", Path(), 4), 4);
    EXPECT_EQ(m_Errors.size(), 2u);
    EXPECT_THROW(SaveFiles::SaveJson("bad", "{", Path()), std::invalid_argument);
}

// The values tell which file answered: 20 is in the current file and 10 in the backup, so reading
// 10 proves the fallback.
TEST_F(SaveFilesTest, DamagedFileSetAsideBackupUsed) {
    SaveFiles::SaveInt("coins", 10, Path());
    SaveFiles::SaveInt("coins", 20, Path());
    struct Case {
        const char* name;
        const char* text;
    };
    // The second and third texts are valid JSON, so they must be refused for their shape and not
    // for their syntax.
    for (Case c : {Case{"truncated", "{\"format\": 1, \"values\": {\"coi"}, Case{"not an object", "[1, 2]"},
                   Case{"no values", "{\"format\": 1}"}, Case{"empty", ""}}) {
        m_Errors.clear();
        // The temporary stream closes at the end of this statement, so the damage is on disk
        // before the load.
        std::ofstream(Path(), std::ios::trunc) << c.text;
        EXPECT_EQ(SaveFiles::LoadInt("coins", Path(), -1), 10) << c.name;
        ASSERT_EQ(m_Errors.size(), 1u) << c.name;
        EXPECT_NE(m_Errors[0].find(Path()), std::string::npos);
        EXPECT_TRUE(fs::exists(Path() + ".damaged")) << c.name;
        EXPECT_FALSE(fs::exists(Path())) << c.name;
        // The reader keeps working: the next write builds on the backup's values.
        SaveFiles::SaveInt("other", 1, Path());
        EXPECT_EQ(SaveFiles::LoadInt("coins", Path(), -1), 10) << c.name;
        // Restores the start for the next case: the file holds 20 again, and the version with 10
        // becomes the backup.
        SaveFiles::SaveInt("coins", 20, Path());
    }
}

TEST_F(SaveFilesTest, BothVersionsDamagedGivesDefaults) {
    SaveFiles::SaveInt("coins", 10, Path());
    SaveFiles::SaveInt("coins", 20, Path());
    std::ofstream(Path(), std::ios::trunc) << "{";
    std::ofstream(Path() + ".bak", std::ios::trunc) << "}";
    EXPECT_EQ(SaveFiles::LoadInt("coins", Path(), 5), 5);
    EXPECT_FALSE(SaveFiles::HasKey("coins", Path()));
    // One error for each of the two damaged files; the HasKey call after the load adds none.
    EXPECT_EQ(m_Errors.size(), 2u);
    SaveFiles::SaveInt("coins", 30, Path());
    EXPECT_EQ(SaveFiles::LoadInt("coins", Path(), 5), 30);
}

TEST_F(SaveFilesTest, MissingFileWithABackupReadsTheBackup) {
    // The state left by a stop between moving the file to the backup and renaming the new one.
    SaveFiles::SaveInt("coins", 10, Path());
    fs::rename(Path(), Path() + ".bak");
    EXPECT_TRUE(SaveFiles::HasKey("coins", Path()));
    EXPECT_EQ(SaveFiles::LoadInt("coins", Path(), 0), 10);
    EXPECT_TRUE(m_Errors.empty());
}

// Children write increasing values in a loop and are killed at random moments; whatever is on
// disk afterwards must parse and give back a value that was written.
TEST_F(SaveFilesTest, KilledWritersLeaveReadableFiles) {
    // The fixed seed repeats the same delays, but where a kill lands in the child's work still
    // depends on scheduling.
    std::mt19937 random(12345);
    std::uniform_int_distribution<int> delayMicros(200, 15000);
    int lastSeen = 0;
    for (int round = 0; round < 25; ++round) {
        pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            // The loop has no exit, so the child cannot fall through into the parent's checks;
            // SIGKILL ends it without running destructors.
            for (int value = lastSeen + 1;; ++value) {
                SaveFiles::SaveInt("counter", value, Path());
                // The padding grows with the value, up to 4095 characters, so kills hit writes of
                // different sizes.
                SaveFiles::SaveString("pad", std::string(static_cast<size_t>(value % 4096), 'x'), Path());
            }
        }
        std::this_thread::sleep_for(std::chrono::microseconds(delayMicros(random)));
        ::kill(child, SIGKILL);
        // Waiting reaps the child and makes sure its writes have stopped before the files are
        // read.
        int status = 0;
        ::waitpid(child, &status, 0);

        // The file may rightly be absent, if the kill came before the first write or between the
        // two renames; LoadInt below then uses the backup or 0.
        if (fs::exists(Path())) {
            auto document = nlohmann::json::parse(Read(Path()), nullptr, false);
            ASSERT_FALSE(document.is_discarded()) << "round " << round;
        }
        int value = SaveFiles::LoadInt("counter", Path(), 0);
        // Never older than what a finished earlier round had committed.
        ASSERT_GE(value, lastSeen) << "round " << round;
        lastSeen = value;
    }
    EXPECT_TRUE(m_Errors.empty());
    // Without this, a run in which no child managed a single write would pass.
    EXPECT_GT(lastSeen, 0);
}

TEST(AtomicFile, ValidatorRefusesAndSetsAside) {
    testing_support::TempDir dir;
    std::string path = (dir.Path() / "x.txt").string();
    runtime::AtomicFile::Write(path, "one");
    runtime::AtomicFile::Write(path, "two");
    runtime::Log::SetEchoToStderr(false);
    // The returned bool decides, not the problem text, which is set for both candidates: "two" is
    // refused and set aside, then "one" is accepted from the backup.
    auto text = runtime::AtomicFile::Read(path, [](const std::string& candidate, runtime::AtomicFile::Refusal& refusal) {
        refusal.problem = "refused";
        return candidate == "one";
    });
    EXPECT_EQ(text, "one");
    EXPECT_EQ(Read(path + ".damaged"), "two");
}

}  // namespace
