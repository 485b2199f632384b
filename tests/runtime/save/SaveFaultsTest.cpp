/*
 * Makes chosen file operations fail while values are saved, then compares three things: what the
 * library returns, what is on disk and what was logged. A value that can't be written is held in
 * memory, stays readable and is written at a later chance. Files are replaced by writing a
 * temporary file and renaming it, with the previous version kept as a backup, and several tests
 * count or break those steps. The last two tests cover two processes sharing a file and the lock
 * that keeps a second instance out.
 */
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

#include "runtime/app/Application.h"
#include "runtime/log/Log.h"
#include "runtime/save/InstanceLock.h"
#include "runtime/save/SaveBatch.h"
#include "runtime/save/SaveFiles.h"
#include "tests/support/FaultyStorage.h"
#include "tests/support/TestEngine.h"

using runtime::SaveFiles;
using testing_support::FaultyStorage;
using Call = testing_support::FaultyStorage::Call;
namespace fs = std::filesystem;

namespace {

// A file that can't be opened reads as an empty string.
std::string Read(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// The values of a save file as they are on disk, read past the library.
nlohmann::json OnDisk(const fs::path& path) {
    // Parsing runs with exceptions off, so damaged text gives a discarded value that is not an
    // object. The result is then null, which makes a comparison with expected values fail instead
    // of ending the test with an exception.
    auto document = nlohmann::json::parse(Read(path), nullptr, false);
    return document.is_object() && document.contains("values") ? document["values"] : nlohmann::json();
}

// Names in a folder that contain a part.
std::vector<std::string> Named(const fs::path& folder, const std::string& part) {
    std::vector<std::string> names;
    // The folder has to exist, since the iterator throws when it can't open it.
    for (const auto& entry : fs::directory_iterator(folder))
        if (entry.path().filename().string().find(part) != std::string::npos) names.push_back(entry.path().filename());
    return names;
}

// Collects error and exception lines, so tests can count them as well as search them. The data
// folder is not created here; the first save has to do that.
class SaveFaults : public ::testing::Test {
protected:
    void SetUp() override {
        runtime::Log::SetEchoToStderr(false);
        m_Token = runtime::Log::Subscribe([this](const std::string& text, const std::string&, runtime::LogKind kind) {
            if (kind == runtime::LogKind::Error || kind == runtime::LogKind::Exception) m_Errors.push_back(text);
        });
    }
    // The subscriber captures this fixture, so it must be removed before the fixture is destroyed.
    void TearDown() override { runtime::Log::Unsubscribe(m_Token); }
    fs::path Folder() const { return m_Dir.Path() / "data"; }
    std::string Path(const std::string& name = "save") const { return (Folder() / (name + ".json")).string(); }

    testing_support::TempDir m_Dir;
    testing_support::FaultScope m_Faults;
    std::vector<std::string> m_Errors;
    int m_Token = 0;
};

TEST_F(SaveFaults, FailedWriteHoldsValuesAndLosesNothing) {
    struct Case {
        const char* point;
        FaultyStorage::Fault fault;
    };
    // Each fault gives the call to fail, the errno to report and a part of the path it applies to.
    // Together they break every stage of a save in turn, from reading the current file to the
    // final rename.
    const std::vector<Case> cases{
        {"create the temporary file", {Call::Open, ENOSPC, ".tmp-"}},
        {"write it", {Call::Write, ENOSPC, ".tmp-"}},
        {"flush it", {Call::Sync, EIO, ".tmp-"}},
        {"close it", {Call::Close, EIO, ".tmp-"}},
        {"move the file to the backup", {Call::Rename, EIO, ".bak"}},
        {"rename the new file into place", {Call::Rename, EIO, ".tmp-"}},
        {"read the current file", {Call::Open, EACCES, "save.json"}},
    };
    for (const Case& c : cases) {
        // Reset drops values still held from the previous case. The save of 1 comes before the
        // fault is set, so a good version is on disk to be preserved.
        SaveFiles::Reset();
        fs::remove_all(Folder());
        m_Errors.clear();
        SaveFiles::SaveInt("coins", 1, Path());
        m_Faults->Fail(c.fault);

        EXPECT_NO_THROW(SaveFiles::SaveInt("coins", 2, Path())) << c.point;
        EXPECT_NO_THROW(SaveFiles::SaveString("name", "rope", Path())) << c.point;
        EXPECT_EQ(SaveFiles::LoadInt("coins", Path(), -1), 2) << c.point;
        EXPECT_TRUE(SaveFiles::HasKey("name", Path())) << c.point;
        // Two keys failed to be written, but they belong to one file, so one path is pending.
        EXPECT_EQ(SaveFiles::PendingFiles(), std::vector<std::string>{Path()}) << c.point;
        // The disk keeps the last good version, whole, and no temporary file is left behind.
        EXPECT_EQ(OnDisk(Path())["coins"], 1) << c.point;
        EXPECT_TRUE(Named(Folder(), ".tmp-").empty()) << c.point;
        // One line naming the file or its folder, however many writes fail.
        ASSERT_EQ(m_Errors.size(), 1u) << c.point;
        EXPECT_NE(m_Errors[0].find(Folder().string()), std::string::npos) << c.point << ": " << m_Errors[0];

        // Once the fault is gone a single write brings both keys to disk, and the recovery adds no
        // further error line.
        m_Faults->Heal();
        EXPECT_TRUE(SaveFiles::WritePending()) << c.point;
        EXPECT_EQ(OnDisk(Path()), (nlohmann::json{{"coins", 2}, {"name", "rope"}})) << c.point;
        EXPECT_TRUE(SaveFiles::PendingFiles().empty()) << c.point;
        EXPECT_EQ(m_Errors.size(), 1u) << c.point;
    }
}

TEST_F(SaveFaults, HeldValuesWrittenOnChangePauseExit) {
    struct Case {
        const char* trigger;
        void (*retry)(const std::string& path);
    };
    // The next change saves a different key, yet must carry the held coins with it, because all
    // values of a file are written together.
    const std::vector<Case> cases{
        {"the next change", [](const std::string& path) { SaveFiles::SaveInt("other", 1, path); }},
        {"pause", [](const std::string&) {
             runtime::Application::NotifyPause(true);
             runtime::Application::NotifyPause(false);
         }},
        {"exit", [](const std::string&) { SaveFiles::WritePending(); }},
    };
    for (const Case& c : cases) {
        SaveFiles::Reset();
        fs::remove_all(Folder());
        // The rename fails on the very first save, so no file exists yet and 7 lives only in
        // memory.
        m_Faults->Fail({Call::Rename, EROFS, ".tmp-"});
        SaveFiles::SaveInt("coins", 7, Path());
        EXPECT_FALSE(fs::exists(Path())) << c.trigger;
        m_Faults->Heal();
        c.retry(Path());
        EXPECT_EQ(OnDisk(Path())["coins"], 7) << c.trigger;
        EXPECT_TRUE(SaveFiles::PendingFiles().empty()) << c.trigger;
    }
}

// The line names the folder and the reason.
TEST_F(SaveFaults, UnwritableFolderIsOneClearLine) {
    struct Case {
        const char* folder;
        const char* reason;
        bool fileInTheWay;
    };
    // The folder is blocked in two ways: an injected EROFS when a temporary file is opened, and an
    // ordinary file standing where a parent directory is needed.
    for (Case c : {Case{"read-only", "Read-only file system", false}, Case{"a file", "Not a directory", true}}) {
        SaveFiles::Reset();
        m_Errors.clear();
        fs::remove_all(m_Dir.Path() / "root");
        fs::path root = m_Dir.Path() / "root";
        if (c.fileInTheWay) {
            std::ofstream(root) << "a file where the data folder should be";
        } else {
            fs::create_directories(root / "data");
            m_Faults->Fail({Call::Open, EROFS, ".tmp-"});
        }
        std::string folder = (root / "data").string();
        // In the read-only case the folder exists and the fault hits only temporary files, so
        // preparing it succeeds and the first save is what fails. With a file in the way the
        // preparation already fails.
        EXPECT_EQ(SaveFiles::PrepareFolder(folder + "/"), !c.fileInTheWay) << c.folder;
        for (const char* name : {"levels", "money", "sound"}) {
            SaveFiles::SaveInt("value", 3, folder + "/" + name + ".json");
            SaveFiles::SaveInt("value", 4, folder + "/" + name + ".json");
            EXPECT_EQ(SaveFiles::LoadInt("value", folder + "/" + name + ".json", 0), 4) << c.folder;
        }
        EXPECT_EQ(SaveFiles::PendingFiles().size(), 3u) << c.folder;
        // Six failed saves to three files in one folder, and the preparation before them, still
        // give one line in total.
        ASSERT_EQ(m_Errors.size(), 1u) << c.folder;
        EXPECT_NE(m_Errors[0].find("'" + folder + "'"), std::string::npos) << m_Errors[0];
        EXPECT_NE(m_Errors[0].find(c.reason), std::string::npos) << m_Errors[0];
        m_Faults->Heal();
    }
}

TEST_F(SaveFaults, BatchWritesValuesTogetherOrNotAtAll) {
    SaveFiles::SaveInt("id", 0, Path());
    SaveFiles::SaveInt("player", 1, Path());
    {
        runtime::SaveBatch batch;
        SaveFiles::SaveInt("id", 1, Path());
        {
            runtime::SaveBatch inner;
            SaveFiles::SaveInt("player", 2, Path());
        }
        // The end of the inner batch writes nothing; only the outermost one does. Until then the
        // disk keeps the old values while loads already see the new ones.
        EXPECT_EQ(OnDisk(Path())["id"], 0);
        EXPECT_EQ(SaveFiles::LoadInt("id", Path(), -1), 1);
    }
    // One rename for each of the two plain saves and one for the whole batch make 3.
    EXPECT_EQ(m_Faults->Count(Call::Rename, ".tmp-"), 3);
    EXPECT_EQ(OnDisk(Path()), (nlohmann::json{{"id", 1}, {"player", 2}}));

    // The one write fails: neither value reaches the disk, both stay held, and go together later.
    m_Faults->Fail({Call::Write, ENOSPC, ".tmp-"});
    {
        runtime::SaveBatch batch;
        SaveFiles::SaveInt("id", 2, Path());
        SaveFiles::SaveInt("player", 3, Path());
    }
    EXPECT_EQ(OnDisk(Path()), (nlohmann::json{{"id", 1}, {"player", 2}}));
    EXPECT_EQ(SaveFiles::LoadInt("player", Path(), -1), 3);
    m_Faults->Heal();
    SaveFiles::WritePending();
    EXPECT_EQ(OnDisk(Path()), (nlohmann::json{{"id", 2}, {"player", 3}}));
}

TEST_F(SaveFaults, RefusedVersionUsesBackupAndIsKept) {
    struct Case {
        const char* name;
        std::string text;
        const char* suffix;
    };
    // Three texts that must be refused for different reasons: nesting deep enough to exhaust a
    // recursive parser, an unknown format number, and a string of 5 << 20 = 5242880 characters.
    const std::vector<Case> cases{
        {"an array nested 100000 deep", "{\"format\":1,\"values\":{\"coins\":" + std::string(100000, '[') +
                                            std::string(100000, ']') + "}}",
         ".damaged"},
        {"a newer format", "{\"format\":99,\"values\":{\"coins\":99}}", ".newer"},
        {"larger than any save", "{\"format\":1,\"values\":{\"pad\":\"" + std::string(5 << 20, 'x') + "\"}}",
         ".damaged"},
    };
    for (const Case& c : cases) {
        fs::remove_all(Folder());
        // Two saves leave 20 in the current file and 10 in the backup, which is why a refused
        // current file makes the load return 10.
        SaveFiles::SaveInt("coins", 10, Path());
        SaveFiles::SaveInt("coins", 20, Path());
        // Twice, so that a second refused version never replaces the first one set aside.
        for (int round = 1; round <= 2; ++round) {
            m_Errors.clear();
            std::ofstream(Path(), std::ios::trunc) << c.text;
            EXPECT_EQ(SaveFiles::LoadInt("coins", Path(), -1), 10) << c.name;
            ASSERT_EQ(m_Errors.size(), 1u) << c.name;
            EXPECT_NE(m_Errors[0].find(Path()), std::string::npos) << m_Errors[0];
            // The refused text is kept unchanged beside the save, for example as
            // save.json.damaged, and the second one gets -2 added.
            std::string aside = Path() + c.suffix + (round == 1 ? "" : "-2");
            EXPECT_EQ(Read(aside), c.text) << c.name << " round " << round;
            // Puts a good current file back for the next round. The backup must still hold 10
            // afterwards, or round two would load something else.
            SaveFiles::SaveInt("coins", 20, Path());
        }
    }
}

TEST_F(SaveFaults, FileVanishingBeforeItsReadIsNoFailure) {
    SaveFiles::SaveInt("coins", 10, Path());
    SaveFiles::SaveInt("coins", 20, Path());
    // Another process moved the file to the backup between a check and the open.
    m_Faults->Fail({Call::Open, ENOENT, "save.json", 0, 1});
    EXPECT_EQ(SaveFiles::LoadInt("coins", Path(), -1), 10);
    EXPECT_TRUE(m_Errors.empty());
}

// Two processes write their own keys of one file as fast as they can: every update of both is
// kept and the file is never torn.
TEST_F(SaveFaults, TwoProcessesNeverTearOrLoseASave) {
    constexpr int kWrites = 300;
    std::vector<pid_t> children;
    for (const char* key : {"first", "second"}) {
        pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            for (int value = 1; value <= kWrites; ++value) {
                SaveFiles::SaveInt(key, value, Path());
                // A value left pending means a write failed, which exit code 3 reports to the
                // parent. The child leaves through _exit so that it runs no destructors and does
                // not remove the temporary folder the parent still uses.
                if (!SaveFiles::PendingFiles().empty()) ::_exit(3);
            }
            ::_exit(0);
        }
        children.push_back(child);
    }
    // Waiting starts only after both children have been forked; otherwise they would run one after
    // the other and never compete.
    for (pid_t child : children) {
        int status = 0;
        ::waitpid(child, &status, 0);
        // A child that was killed by a signal fails here too, not just one with a non-zero exit
        // code.
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    }
    // Each save rewrites the whole file, including the other process's key. Without a lock around
    // reading and writing, one process could put back an old value of the other, leaving a key
    // missing or below 300.
    EXPECT_EQ(OnDisk(Path()), (nlohmann::json{{"first", kWrites}, {"second", kWrites}}));
    EXPECT_TRUE(Named(Folder(), ".damaged").empty());
    EXPECT_TRUE(Named(Folder(), ".tmp-").empty());
}

TEST_F(SaveFaults, SecondInstanceRefusedNamingFolder) {
    std::string folder = (m_Dir.Path() / "player").string();
    // Held through a pointer so that the lock can be released in the middle of the test.
    auto first = std::make_unique<runtime::InstanceLock>(folder);
    EXPECT_TRUE(first->Held());
    runtime::InstanceLock second(folder);
    EXPECT_FALSE(second.Held());
    EXPECT_TRUE(second.InUse());
    EXPECT_NE(second.Problem().find("'" + folder + "'"), std::string::npos) << second.Problem();
    first.reset();
    // The folder can be locked again as soon as the first lock is gone, even though the refused
    // one still exists.
    EXPECT_TRUE(runtime::InstanceLock(folder).Held());
}

}  // namespace
