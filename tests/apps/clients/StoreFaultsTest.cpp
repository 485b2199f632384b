/*
 * These tests break the storage under an SqliteEventQueue and check which calls stay visible,
 * which are held in memory and what ends up in the file. The fixture gives each test its own
 * directory and gathers error log lines. Existing prepares a file through the normal layer, Queue
 * opens the same path through the faulty one, and Stored reads the file back independently of the
 * queue under test. A typical test sets a fault, pushes calls, heals the layer and then pushes
 * again, because that next push is what brings the held calls to the file.
 */
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <cerrno>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "apps/clients/SqliteEventQueue.h"
#include "runtime/log/Log.h"
#include "tests/apps/clients/FaultyVfs.h"
#include "tests/support/FaultyStorage.h"
#include "tests/support/TestEngine.h"

namespace apps_test {
namespace {

using apps::clients::QueuedEvent;
using apps::clients::SqliteEventQueue;
using apps::clients::StoreLimits;
namespace fs = std::filesystem;

QueuedEvent Call(const std::string& name) {
    QueuedEvent event;
    event.call = name;
    event.session = "s";
    event.payload = "{}";
    return event;
}

std::vector<std::string> Calls(const std::vector<QueuedEvent>& events) {
    std::vector<std::string> out;
    for (const auto& e : events) out.push_back(e.call);
    return out;
}

// Binary mode keeps the bytes exact for comparison. A missing file reads as an empty string.
std::string Read(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// Log lines of other kinds are ignored, so the tests can count errors exactly.
class StoreFaults : public ::testing::Test {
protected:
    StoreFaults() {
        runtime::Log::SetEchoToStderr(false);
        m_Token = runtime::Log::Subscribe([this](const std::string& text, const std::string&, runtime::LogKind kind) {
            if (kind == runtime::LogKind::Error) m_Errors.push_back(text);
        });
    }
    ~StoreFaults() override {
        // The fault codes are static and would otherwise carry over into the next test.
        FaultyVfs::Heal();
        // The subscriber captures this, so it has to go before m_Errors is destroyed.
        runtime::Log::Unsubscribe(m_Token);
    }
    std::string Path() const { return (m_Dir.Path() / "analytics" / "GameAnalytics.sqlite").string(); }
    // A queue file holding the calls a and b.
    void Existing() {
        // No layer is named here, so faults set on FaultyVfs do not reach this queue. Its
        // destructor runs before Stored or a second queue looks at the file.
        SqliteEventQueue queue(Path(), {});
        queue.Push(Call("a"));
        queue.Push(Call("b"));
        m_Errors.clear();
    }
    // The calls in the file, as a new process would find them.
    std::vector<std::string> Stored() const {
        std::string error;
        std::vector<std::string> calls = Calls(SqliteEventQueue::ReadFile(Path(), error));
        EXPECT_EQ(error, "");
        return calls;
    }
    // Returned on the heap so that a test can end the queue with reset while the fixture lives on.
    std::unique_ptr<SqliteEventQueue> Queue(StoreLimits limits = {}) {
        return std::make_unique<SqliteEventQueue>(Path(), limits, FaultyVfs::Name());
    }

    testing_support::TempDir m_Dir;
    std::vector<std::string> m_Errors;
    int m_Token = 0;
};

// Whether the file cannot be opened at all or stops taking writes, the calls wait in memory, the
// file is left where it is, and everything reaches it once it works again.
TEST_F(StoreFaults, FailuresHoldCallsUntilTheFileWorks) {
    struct Case {
        const char* failure;
        bool atOpen;
        int code;
        // What Peek returns during the failure. With a full or read-only disk the stored a and b
        // still come first; after a failed open or an input/output error just the held c and d are
        // seen.
        std::vector<std::string> visible;
    };
    const std::vector<Case> cases{
        {"open, full disk", true, SQLITE_CANTOPEN, {"c", "d"}},
        {"write, full disk", false, SQLITE_FULL, {"a", "b", "c", "d"}},
        {"write, read-only disk", false, SQLITE_READONLY, {"a", "b", "c", "d"}},
        {"write, input/output error", false, SQLITE_IOERR_WRITE, {"c", "d"}},
    };
    for (const Case& c : cases) {
        // Each case starts from a fresh file, so calls and side files of the case before cannot
        // mix in.
        fs::remove_all(m_Dir.Path() / "analytics");
        Existing();
        // An open fault has to be set before the queue is constructed, a write fault after it, so
        // that construction itself meets a working layer.
        if (c.atOpen) FaultyVfs::FailOpens(c.code);
        auto queue = Queue();
        if (!c.atOpen) FaultyVfs::FailWrites(c.code);
        queue->Push(Call("c"));
        queue->Push(Call("d"));
        EXPECT_EQ(queue->HeldCount(), 2u) << c.failure;
        EXPECT_EQ(Calls(queue->Peek(10)), c.visible) << c.failure;
        EXPECT_FALSE(fs::exists(Path() + ".damaged")) << c.failure;
        // Two pushes failed but one error is logged, since both belong to the same spell.
        EXPECT_EQ(m_Errors.size(), 1u) << c.failure;

        FaultyVfs::Heal();
        // This push also writes c and d, so the count is a and b, the two held calls and e: 5.
        queue->Push(Call("e"));
        EXPECT_EQ(queue->HeldCount(), 0u) << c.failure;
        EXPECT_EQ(queue->Count(), 5u) << c.failure;
        // Calls held when the process ends are written then.
        FaultyVfs::FailWrites(SQLITE_FULL);
        // f starts a second spell, which accounts for the second error line expected below.
        queue->Push(Call("f"));
        FaultyVfs::Heal();
        // No push follows the healing, so f can reach the file only through the destructor.
        queue.reset();
        EXPECT_EQ(Stored(), (std::vector<std::string>{"a", "b", "c", "d", "e", "f"}))
            << c.failure;
        // One line per spell of failures, not per call.
        EXPECT_EQ(m_Errors.size(), 2u) << c.failure;
        m_Errors.clear();
    }
}

TEST_F(StoreFaults, HeldCallsKeepTheQueueBounds) {
    FaultyVfs::FailOpens(SQLITE_CANTOPEN);
    // With a bound of 3, five pushes drop the oldest two, a and b, although nothing was ever
    // written.
    auto queue = Queue({3, 0});
    for (const char* name : {"a", "b", "c", "d", "e"}) queue->Push(Call(name));
    EXPECT_EQ(Calls(queue->Peek(10)), (std::vector<std::string>{"c", "d", "e"}));
    EXPECT_EQ(queue->Count(), 3u);
}

TEST_F(StoreFaults, FailedRemovalSendsNothingTwice) {
    Existing();
    auto queue = Queue();
    FaultyVfs::FailWrites(SQLITE_FULL);
    // The removal of a cannot be written, yet a must vanish from Peek at once or it would be sent
    // again.
    queue->RemoveThrough(queue->Peek(1).front().id);
    EXPECT_EQ(Calls(queue->Peek(10)), (std::vector<std::string>{"b"}));
    EXPECT_EQ(queue->Count(), 1u);
    FaultyVfs::Heal();
    queue->Push(Call("c"));
    // The push after healing carries the pending removal as well as c, so a is gone from the file
    // too.
    EXPECT_EQ(Stored(), (std::vector<std::string>{"b", "c"}));
}

// Only what SQLite reports as damaged is set aside, and an earlier copy is never overwritten.
TEST_F(StoreFaults, DamagedFilesAreSetAsideUnderFreshNames) {
    fs::create_directories(fs::path(Path()).parent_path());
    for (int round = 1; round <= 2; ++round) {
        m_Errors.clear();
        // Round 1 fills the file with b and round 2 with c, so the content shows which round a
        // copy came from. Neither has an SQLite header.
        std::string garbage(4096, static_cast<char>('a' + round));
        std::ofstream(Path(), std::ios::binary | std::ios::trunc) << garbage;
        {
            SqliteEventQueue queue(Path(), {});
            EXPECT_TRUE(queue.IsOpen());
            queue.Push(Call("x"));
            EXPECT_EQ(queue.Count(), 1u);
        }
        // The first copy takes the plain name; in round 2 that name is taken, so the suffix is -2.
        std::string aside = Path() + ".damaged" + (round == 1 ? "" : "-2");
        EXPECT_EQ(Read(aside), garbage) << round;
        ASSERT_EQ(m_Errors.size(), 1u);
        EXPECT_NE(m_Errors[0].find("moved to " + aside), std::string::npos) << m_Errors[0];
        fs::remove(Path());
    }
}

TEST_F(StoreFaults, FailedSetAsideIsReportedAsSuch) {
    fs::create_directories(fs::path(Path()).parent_path());
    std::ofstream(Path(), std::ios::binary) << std::string(4096, 'z');
    testing_support::FaultScope faults;
    // Both link and rename have to fail, or the file could still be moved by the other one.
    faults->Fail({testing_support::FaultyStorage::Call::Link, EROFS, ".damaged"});
    faults->Fail({testing_support::FaultyStorage::Call::Rename, EROFS, ".damaged"});
    SqliteEventQueue queue(Path(), {});
    queue.Push(Call("x"));
    EXPECT_FALSE(queue.IsOpen());
    // The call is held in memory although no file is open, and the damaged file keeps its bytes.
    EXPECT_EQ(queue.Count(), 1u);
    EXPECT_EQ(Read(Path()), std::string(4096, 'z'));
    ASSERT_EQ(m_Errors.size(), 1u);
    EXPECT_NE(m_Errors[0].find("could not be set aside"), std::string::npos) << m_Errors[0];
    EXPECT_EQ(m_Errors[0].find("moved to"), std::string::npos) << m_Errors[0];
}

}  // namespace
}  // namespace apps_test
