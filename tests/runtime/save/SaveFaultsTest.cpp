/*
 * Tests how the save library behaves when file calls fail, processes die in the middle of a save,
 * two processes share a file, or a file on disk is damaged. The fixture gives each test its own
 * temporary folder, a handle for making chosen file calls fail, and a list of the errors logged.
 * Most tests make a good version, cause trouble, and then compare two views: what the library
 * answers, and what the files really hold. A save writes a temporary file, moves the current file
 * to a backup and renames the temporary one into place, and the expectations follow those steps.
 */
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

#include "runtime/app/Application.h"
#include "runtime/log/Log.h"
#include "runtime/save/InstanceLock.h"
#include "runtime/save/PosixStorage.h"
#include "runtime/save/SaveBatch.h"
#include "runtime/save/SaveFiles.h"
#include "runtime/save/Storage.h"
#include "tests/support/FaultyStorage.h"
#include "tests/support/ForkedRun.h"
#include "tests/support/TestEngine.h"

using runtime::SaveFiles;
using testing_support::FaultyStorage;
using Call = testing_support::FaultyStorage::Call;
namespace fs = std::filesystem;

namespace {

// A file that cannot be opened gives an empty string, so a missing file shows up as a failed
// comparison.
std::string Read(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// The values of a save file as they are on disk, read past the library.
nlohmann::json OnDisk(const fs::path& path) {
    // The last argument turns parse exceptions off: torn text gives a discarded value, which is no
    // object, and the caller gets null. Indexing that null yields null again, so a check such as
    // ["coins"] == 1 fails without throwing.
    auto document = nlohmann::json::parse(Read(path), nullptr, false);
    return document.is_object() && document.contains("values") ? document["values"] : nlohmann::json();
}

// Names in a folder that contain a part.
std::vector<std::string> Named(const fs::path& folder, const std::string& part) {
    // The folder must exist, or the iterator throws. The order of the names is whatever the file
    // system gives.
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder))
        if (entry.path().filename().string().find(part) != std::string::npos) names.push_back(entry.path().filename());
    return names;
}

class SaveFaults : public ::testing::Test {
protected:
    // The tests cause errors on purpose, so these are collected for checking instead of echoed.
    // The callback holds this fixture's address, which is why TearDown() has to unsubscribe it
    // before m_Errors is gone.
    void SetUp() override {
        runtime::Log::SetEchoToStderr(false);
        m_Token = runtime::Log::Subscribe([this](const std::string& text, const std::string&, runtime::LogKind kind) {
            if (kind == runtime::LogKind::Error || kind == runtime::LogKind::Exception) m_Errors.push_back(text);
        });
    }
    void TearDown() override { runtime::Log::Unsubscribe(m_Token); }
    // Not created here: the first save into it makes it.
    fs::path Folder() const { return m_Dir.Path() / "data"; }
    std::string Path(const std::string& name = "save") const { return (Folder() / (name + ".json")).string(); }

    testing_support::TempDir m_Dir;
    // A fault set with Fail() and no further limits keeps failing the matching calls until Heal().
    testing_support::FaultScope m_Faults;
    // Errors and exceptions only; warnings and plain lines are not counted. Tests that run several
    // cases clear it between them.
    std::vector<std::string> m_Errors;
    int m_Token = 0;
};

// Breaks one step of a save at a time. The values have to stay readable from memory, the version
// on disk has to stay whole, and one later write has to bring the disk up to date.
TEST_F(SaveFaults, FailedWriteHoldsValuesAndLosesNothing) {
    struct Case {
        const char* point;
        FaultyStorage::Fault fault;
    };
    // Each fault names a call, the error it gives and a part of the path it applies to. The two
    // renames are told apart that way: .bak is the current file moving out, .tmp- the new one
    // moving in. In the second case the current file has already left its place, and the checks
    // below want it back there.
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
        // Reset() and the emptied folder keep one case's values out of the next.
        SaveFiles::Reset();
        fs::remove_all(Folder());
        m_Errors.clear();
        // Written before the fault is set, so that there is a good version to keep.
        SaveFiles::SaveInt("coins", 1, Path());
        m_Faults->Fail(c.fault);

        EXPECT_NO_THROW(SaveFiles::SaveInt("coins", 2, Path())) << c.point;
        // A second failing save of another key: the held values must add up, not replace each
        // other.
        EXPECT_NO_THROW(SaveFiles::SaveString("name", "rope", Path())) << c.point;
        EXPECT_EQ(SaveFiles::LoadInt("coins", Path(), -1), 2) << c.point;
        EXPECT_TRUE(SaveFiles::HasKey("name", Path())) << c.point;
        // Two saves failed, but the file is listed once.
        EXPECT_EQ(SaveFiles::PendingFiles(), std::vector<std::string>{Path()}) << c.point;
        // The disk keeps the last good version, whole, and no temporary file is left behind.
        EXPECT_EQ(OnDisk(Path())["coins"], 1) << c.point;
        EXPECT_TRUE(Named(Folder(), ".tmp-").empty()) << c.point;
        // One line naming the file or its folder, however many writes fail.
        ASSERT_EQ(m_Errors.size(), 1u) << c.point;
        EXPECT_NE(m_Errors[0].find(Folder().string()), std::string::npos) << c.point << ": " << m_Errors[0];

        m_Faults->Heal();
        // One write carries both held values, and it adds no second error line.
        EXPECT_TRUE(SaveFiles::WritePending()) << c.point;
        EXPECT_EQ(OnDisk(Path()), (nlohmann::json{{"coins", 2}, {"name", "rope"}})) << c.point;
        EXPECT_TRUE(SaveFiles::PendingFiles().empty()) << c.point;
        EXPECT_EQ(m_Errors.size(), 1u) << c.point;
    }
}

// Values held after a failed write need no special call from the game: the three triggers are
// tried one by one after the disk has recovered.
TEST_F(SaveFaults, HeldValuesWrittenOnChangePauseExit) {
    struct Case {
        const char* trigger;
        // A plain function pointer, so the lambdas capture nothing and get the path as an
        // argument.
        void (*retry)(const std::string& path);
    };
    const std::vector<Case> cases{
        {"the next change", [](const std::string& path) { SaveFiles::SaveInt("other", 1, path); }},
        {"pause", [](const std::string&) {
             // The second call ends the pause again, so the next case does not start paused.
             runtime::Application::NotifyPause(true);
             runtime::Application::NotifyPause(false);
         }},
        {"exit", [](const std::string&) { SaveFiles::WritePending(); }},
    };
    for (const Case& c : cases) {
        SaveFiles::Reset();
        fs::remove_all(Folder());
        // There is no earlier version in this test: with the last rename failing, nothing at all
        // appears under the file's name.
        m_Faults->Fail({Call::Rename, EROFS, ".tmp-"});
        SaveFiles::SaveInt("coins", 7, Path());
        EXPECT_FALSE(fs::exists(Path())) << c.trigger;
        m_Faults->Heal();
        c.retry(Path());
        // The first trigger saves only the key "other", so finding coins here shows that a change
        // writes the held values along with its own.
        EXPECT_EQ(OnDisk(Path())["coins"], 7) << c.trigger;
        EXPECT_TRUE(SaveFiles::PendingFiles().empty()) << c.trigger;
    }
}

// The line names the folder and the reason.
TEST_F(SaveFaults, UnwritableFolderIsOneClearLine) {
    struct Case {
        const char* folder;
        const char* reason;
        // True puts a real file where the parent folder should be, so the system itself gives the
        // error; false makes the folder and injects the error instead.
        bool fileInTheWay;
    };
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
        // The read-only folder already exists and its fault hits only temporary files, so
        // preparing it succeeds; below a file it cannot be made. The slash at the end must not
        // show up in the error line, which is compared with the folder's name in quotes.
        EXPECT_EQ(SaveFiles::PrepareFolder(folder + "/"), !c.fileInTheWay) << c.folder;
        // Three files saved twice are six failures in one folder, and they share a single error
        // line.
        for (const char* name : {"levels", "money", "sound"}) {
            SaveFiles::SaveInt("value", 3, folder + "/" + name + ".json");
            SaveFiles::SaveInt("value", 4, folder + "/" + name + ".json");
            EXPECT_EQ(SaveFiles::LoadInt("value", folder + "/" + name + ".json", 0), 4) << c.folder;
        }
        EXPECT_EQ(SaveFiles::PendingFiles().size(), 3u) << c.folder;
        // ASSERT, since the next checks read the first entry.
        ASSERT_EQ(m_Errors.size(), 1u) << c.folder;
        EXPECT_NE(m_Errors[0].find("'" + folder + "'"), std::string::npos) << m_Errors[0];
        // The reasons are the system's own texts for EROFS and ENOTDIR.
        EXPECT_NE(m_Errors[0].find(c.reason), std::string::npos) << m_Errors[0];
        m_Faults->Heal();
    }
}

// Inside a batch a save changes only the values in memory; the end of the outermost batch writes
// them in one go.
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
        // The inner batch has ended here, but the outer one is still open, so the disk keeps the
        // old values while a load already sees the new one.
        EXPECT_EQ(OnDisk(Path())["id"], 0);
        EXPECT_EQ(SaveFiles::LoadInt("id", Path(), -1), 1);
    }
    // One rename for each of the two plain saves, and one for the whole batch.
    EXPECT_EQ(m_Faults->Count(Call::Rename, ".tmp-"), 3);
    EXPECT_EQ(OnDisk(Path()), (nlohmann::json{{"id", 1}, {"player", 2}}));

    // The one write fails: neither value reaches the disk, both stay held, and go together later.
    m_Faults->Fail({Call::Write, ENOSPC, ".tmp-"});
    {
        // The write happens as this scope closes and runs into the fault, so it is one failure for
        // both values.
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

// A file the library will not read is moved aside whole, and the backup answers in its place.
TEST_F(SaveFaults, RefusedVersionUsesBackupAndIsKept) {
    struct Case {
        const char* name;
        std::string text;
        const char* suffix;
    };
    // Deep nesting would exhaust the stack of a recursive reader, and the last text holds 5 MiB of
    // padding. A newer format is no damage, so it gets a suffix of its own.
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
        // Two saves, so that the backup holds 10 and the current file 20; reading 10 later proves
        // that the answer came from the backup.
        SaveFiles::SaveInt("coins", 10, Path());
        SaveFiles::SaveInt("coins", 20, Path());
        // Twice, so that a second refused version never replaces the first one set aside.
        for (int round = 1; round <= 2; ++round) {
            m_Errors.clear();
            // Overwrites the current file behind the library's back, so the next load has to
            // notice that the file changed.
            std::ofstream(Path(), std::ios::trunc) << c.text;
            EXPECT_EQ(SaveFiles::LoadInt("coins", Path(), -1), 10) << c.name;
            ASSERT_EQ(m_Errors.size(), 1u) << c.name;
            EXPECT_NE(m_Errors[0].find(Path()), std::string::npos) << m_Errors[0];
            // The first round expects save.json.damaged, the second save.json.damaged-2, with the
            // full text in both.
            std::string aside = Path() + c.suffix + (round == 1 ? "" : "-2");
            EXPECT_EQ(Read(aside), c.text) << c.name << " round " << round;
            // The refused file was moved away, so this puts a current version back for the next
            // round. That round expects 10 again, so the save must leave the backup as it is.
            SaveFiles::SaveInt("coins", 20, Path());
        }
    }
}

// A file that is simply gone counts as absent: the backup is read and nothing is logged. The same
// open failing with EACCES is an error, as the first test shows.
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
    // Each child counts its key from 1 up to this, so a lost last update shows as a smaller
    // number.
    constexpr int kWrites = 300;
    std::vector<pid_t> children;
    for (const char* key : {"first", "second"}) {
        pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            for (int value = 1; value <= kWrites; ++value) {
                SaveFiles::SaveInt(key, value, Path());
                // A value still held means that its write failed. The child leaves through
                // _exit(), which skips destructors, so it does not clean up the folder its parent
                // and sibling still use.
                if (!SaveFiles::PendingFiles().empty()) ::_exit(3);
            }
            ::_exit(0);
        }
        children.push_back(child);
    }
    for (pid_t child : children) {
        int status = 0;
        ::waitpid(child, &status, 0);
        // A child killed by a signal fails this as well as one with exit code 3.
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    }
    // Both keys live in one file, so a process that wrote back a stale copy of it would undo the
    // other's last value.
    EXPECT_EQ(OnDisk(Path()), (nlohmann::json{{"first", kWrites}, {"second", kWrites}}));
    EXPECT_TRUE(Named(Folder(), ".damaged").empty());
    EXPECT_TRUE(Named(Folder(), ".tmp-").empty());
}

TEST_F(SaveFaults, SecondInstanceRefusedNamingFolder) {
    std::string folder = (m_Dir.Path() / "player").string();
    // Held by pointer so that it can be let go in the middle of the test. Both locks belong to one
    // process, so the refusal must not depend on there being two.
    auto first = std::make_unique<runtime::InstanceLock>(folder);
    EXPECT_TRUE(first->Held());
    runtime::InstanceLock second(folder);
    EXPECT_FALSE(second.Held());
    EXPECT_TRUE(second.InUse());
    EXPECT_NE(second.Problem().find("'" + folder + "'"), std::string::npos) << second.Problem();
    first.reset();
    // The temporary lock takes the folder and lets it go at the end of the statement.
    EXPECT_TRUE(runtime::InstanceLock(folder).Held());
}

}  // namespace

namespace {

// A process id that no process has now: a child's, after it ended.
pid_t EndedPid() {
    pid_t child = ::fork();
    if (child == 0) ::_exit(0);
    // Until it is waited for, an ended child keeps its process id as a zombie and would still look
    // alive.
    int status = 0;
    ::waitpid(child, &status, 0);
    return child;
}

// The text of a save file made by hand, so a test can put a version on disk without the library.
std::string SaveText(int value) {
    return "{\"format\": 1, \"values\": {\"k\": " + std::to_string(value) + "}}\n";
}

}  // namespace

// What a writer that ended mid-write left is finished or removed by the next reader: a synced new
// version whose file was already moved to an older backup takes its place.
TEST_F(SaveFaults, TemporaryFilesOfEndedWritersAreFinishedOrRemoved) {
    struct Case {
        const char* moment;
        // A null pointer here or in backup means that this file does not exist.
        const char* file;
        const char* backup;
        std::string temporary;
        // The temporary file's age against the backup's, in seconds.
        int temporaryAge;
        // Decides whose process id ends the temporary file's name.
        bool writerAlive;
        // The value the load must give; -1 is the default, for no version at all.
        int read;
        bool temporaryStays;
    };
    // Named, since the cases keep pointers into these strings.
    const std::string v1 = SaveText(1);
    const std::string v2 = SaveText(2);
    // A negative age makes the temporary file newer than the backup. At -60 it is the version that
    // was about to take its place, so 2 is read; at 3600 it is an hour older than the backup, so
    // it is stale and 1 is read. The first 12 characters stop after the format number and are no
    // whole document. With neither file nor backup, the whole temporary file is still dropped.
    const std::vector<Case> cases{
        {"between the two renames", nullptr, v1.c_str(), v2, -60, false, 2, false},
        {"while writing the temporary file", v1.c_str(), nullptr, v2.substr(0, 12), -60, false, 1, false},
        {"long before the backup was written", nullptr, v1.c_str(), v2, 3600, false, 1, false},
        {"in the first write of the file", nullptr, nullptr, v2, 0, false, -1, false},
        {"never: the writer still runs", v1.c_str(), nullptr, v2, -60, true, 1, true},
    };
    int number = 0;
    for (const Case& c : cases) {
        // A folder for each case, so nothing the library remembers about one path touches the
        // next.
        const std::string path = (m_Dir.Path() / ("case" + std::to_string(++number)) / "save.json").string();
        fs::create_directories(fs::path(path).parent_path());
        if (c.file != nullptr) std::ofstream(path) << c.file;
        const auto now = fs::file_time_type::clock::now();
        if (c.backup != nullptr) {
            std::ofstream(path + ".bak") << c.backup;
            fs::last_write_time(path + ".bak", now);
        }
        // Process 1 exists as long as the system runs, so it stands for a writer that is still
        // alive.
        const std::string temporary = path + ".tmp-" + std::to_string(c.writerAlive ? 1 : EndedPid());
        std::ofstream(temporary) << c.temporary;
        // Measured from the same instant as the backup's time, so the distance between the two is
        // the age given in the case.
        fs::last_write_time(temporary, now - std::chrono::seconds(c.temporaryAge));
        EXPECT_EQ(SaveFiles::LoadInt("k", path, -1), c.read) << c.moment;
        EXPECT_EQ(fs::exists(temporary), c.temporaryStays) << c.moment;
        if (c.read == 2) {
            // Reading the new value is not enough: the reader must also have moved it to the
            // file's own name.
            EXPECT_EQ(OnDisk(path), (nlohmann::json{{"k", 2}})) << c.moment << ": the version is in place";
        }
    }
    // The streamed part runs only when the check fails, so front() is not called on an empty list.
    EXPECT_TRUE(m_Errors.empty()) << m_Errors.front();
}

// A folder in the place of a save file holds no version: its backup is read.
TEST_F(SaveFaults, FolderInPlaceOfASaveReadsTheBackup) {
    fs::create_directories(Path());
    std::ofstream(Path() + ".bak") << SaveText(3);
    EXPECT_EQ(SaveFiles::LoadInt("k", Path(), -1), 3);
    EXPECT_TRUE(m_Errors.empty()) << m_Errors.front();
}

// A lock that cannot be taken for another reason than another instance names the folder and why.
TEST_F(SaveFaults, UnusableLockFileIsAProblemNamingIt) {
    const std::string folder = (m_Dir.Path() / "player").string();
    // A folder where the lock file belongs cannot be used as one. Unlike permission bits, this
    // also stops a test run as root.
    fs::create_directories(folder + "/instance.lock");
    runtime::InstanceLock lock(folder);
    EXPECT_FALSE(lock.Held());
    // This is what separates a broken lock from a second instance.
    EXPECT_FALSE(lock.InUse());
    EXPECT_NE(lock.Problem().find("cannot lock the data folder '" + folder + "'"), std::string::npos)
        << lock.Problem();
    EXPECT_NE(lock.Problem().find("instance.lock"), std::string::npos) << lock.Problem();
}

namespace {

// The system's storage, ending the process at one chosen file call, before or after it runs; it
// first writes the calls so far, one a line, the last being that call, to a pipe.
class KillingStorage : public runtime::PosixStorage {
public:
    // Calls are counted from 0, so at = 0 picks the first one. With after false that call is
    // reported but not run.
    KillingStorage(int at, bool after, int report) : m_At(at), m_After(after), m_Report(report) {}

    int Open(const std::string& path, int flags, mode_t mode) override {
        return Step("open " + path, [&] { return PosixStorage::Open(path, flags, mode); });
    }
    // Calls on a descriptor are reported without a path; those that take a path report it.
    ssize_t Read(int fd, void* data, size_t size) override {
        return Step("read", [&] { return PosixStorage::Read(fd, data, size); });
    }
    ssize_t Write(int fd, const void* data, size_t size) override {
        return Step("write", [&] { return PosixStorage::Write(fd, data, size); });
    }
    int Sync(int fd) override {
        return Step("sync", [&] { return PosixStorage::Sync(fd); });
    }
    int Close(int fd) override {
        return Step("close", [&] { return PosixStorage::Close(fd); });
    }
    int Lock(int fd, int operation) override {
        return Step("lock", [&] { return PosixStorage::Lock(fd, operation); });
    }
    // Names both paths, because the test searches the report for this exact line to learn whether
    // the backup was made.
    int Rename(const std::string& from, const std::string& to) override {
        return Step("rename " + from + " " + to, [&] { return PosixStorage::Rename(from, to); });
    }
    int Link(const std::string& from, const std::string& to) override {
        return Step("link " + from, [&] { return PosixStorage::Link(from, to); });
    }
    int Unlink(const std::string& path) override {
        return Step("unlink " + path, [&] { return PosixStorage::Unlink(path); });
    }
    int MakeDirectory(const std::string& path, mode_t mode) override {
        return Step("mkdir " + path, [&] { return PosixStorage::MakeDirectory(path, mode); });
    }
    int Exists(const std::string& path) override {
        return Step("exists " + path, [&] { return PosixStorage::Exists(path); });
    }

private:
    // Carries each of the overrides: the call comes in as a lambda, so the choice of where to end
    // lies in one place and the real call's result type is kept.
    template <class F>
    auto Step(const std::string& what, F call) -> decltype(call()) {
        // Logged before the call runs, so the chosen call is the last line even when it does not
        // happen, and the errno of the real call reaches the caller untouched.
        m_Log += what + "\n";
        const bool here = m_Calls++ == m_At;
        if (here && !m_After) End();
        auto result = call();
        if (here) End();
        return result;
    }
    // The exit code 9 tells the test that the save was cut short. _exit() runs no destructors, so
    // the library gets no chance to tidy up, as in a real kill; the system closes the files and
    // drops their locks.
    [[noreturn]] void End() {
        (void)::write(m_Report, m_Log.data(), m_Log.size());
        ::_exit(9);
    }

    int m_At;
    bool m_After;
    int m_Report;
    // Counts all file calls together, whatever their kind.
    int m_Calls = 0;
    std::string m_Log;
};

}  // namespace

// A writer killed before or after each file call of a save leaves the old or the new value, never
// a lost one: once the current version went to the backup, the new one is what the next start
// reads. No temporary file stays after that start.
TEST_F(SaveFaults, KillAtEveryFileCallLosesNoWrittenSave) {
    int killed = 0;
    for (bool after : {false, true}) {
        // Has no limit of its own: the position moves on by one call until a save finishes before
        // reaching it, and the break below ends the round.
        for (int at = 0;; ++at) {
            const std::string path =
                (m_Dir.Path() / ((after ? "after" : "before") + std::to_string(at)) / "save.json").string();
            // Written past the library: the reads below are this folder's first, as at a start.
            fs::create_directories(fs::path(path).parent_path());
            std::ofstream(path) << SaveText(1);
            // The killing storage is put in place in the child only, so the parent reads with its
            // own storage, as the next start of the program would.
            testing_support::ForkedRun run = testing_support::RunForked([&](int report) {
                runtime::Storage::Use(std::make_shared<KillingStorage>(at, after, report));
                SaveFiles::SaveInt("k", 2, path);
                return std::string();
            });
            ASSERT_TRUE(run.exited) << at;
            const bool finished = run.code == 0;
            const std::string& calls = run.text;
            // The report ends with a newline, so the search starts one character before it and
            // finds the end of the line above. For "open a\nread\n" that gives 6, and the label
            // starts at 7, with "read". With a single line nothing is found and the label takes it
            // all.
            const size_t last = calls.rfind('\n', calls.size() >= 2 ? calls.size() - 2 : 0);
            const std::string label = std::string(after ? "after " : "before ") +
                                      calls.substr(last == std::string::npos ? 0 : last + 1);
            // The move of the current version to the backup ran, before the kill or as its call.
            const std::string backup = "rename " + path + " " + path + ".bak\n";
            const size_t moved = calls.find(backup);
            // When the kill comes after its call, a logged move has run. When it comes before, the
            // last line is the call that did not run, so the move counts only if more text follows
            // it.
            const bool pastBackup =
                moved != std::string::npos && (after || moved + backup.size() < calls.size());
            const int read = SaveFiles::LoadInt("k", path, -1);
            if (finished) {
                EXPECT_EQ(read, 2) << "a finished save";
            } else {
                ++killed;
                // Before the move to the backup, either version is a fair result; after it, only
                // the new one is.
                EXPECT_TRUE(read == 1 || read == 2) << label << ": read " << read;
                if (pastBackup) {
                    EXPECT_EQ(read, 2) << label << ": the synced new version was lost";
                }
            }
            // Checked after the load, since that load is what finishes or removes the dead
            // writer's file.
            EXPECT_TRUE(Named(fs::path(path).parent_path(), ".tmp-").empty()) << label;
            if (finished) break;
        }
    }
    // Guards the test itself: if the child's saves stopped going through this storage, the loops
    // would end at once with nothing killed and the other checks would still pass.
    EXPECT_GT(killed, 20);
    EXPECT_TRUE(m_Errors.empty()) << m_Errors.front();
}
