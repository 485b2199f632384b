/*
 * Exercises the queues that hold analytics calls and the clients that fill them, without any
 * network. The first fixture gives a test its own temporary folder. Its queue tests write to a
 * file, close or kill the writer, then read the file back through a second object, so they check
 * what reached the disk. The client tests drive a clock held in a local variable and a transport
 * that answers on the spot, which makes batching and session rules follow from plain assignments.
 * The second fixture works through the shared service clients and their stores under the engine's
 * data folder.
 */
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

#include "apps/clients/AnalyticsDump.h"
#include "apps/clients/AppMetricaClient.h"
#include "apps/clients/GameAnalyticsClient.h"
#include "apps/clients/MemoryEventQueue.h"
#include "apps/clients/SqliteEventQueue.h"
#include "tests/apps/AppsFixture.h"

namespace apps_test {
namespace {

using apps::clients::QueuedEvent;
using apps::clients::SqliteEventQueue;
using apps::clients::StoreLimits;

// Builds an event whose payload is a quoted JSON string of exactly payloadBytes bytes, quotes
// included: 22 gives 20 letters between two quotes. The size must be at least 2, as the unsigned
// subtraction would wrap below that.
QueuedEvent Event(const std::string& call, size_t payloadBytes = 2) {
    QueuedEvent event;
    event.call = call;
    event.session = "s";
    event.payload = "\"" + std::string(payloadBytes - 2, 'x') + "\"";
    return event;
}

std::vector<std::string> CallsIn(const std::vector<QueuedEvent>& events) {
    std::vector<std::string> out;
    for (const auto& e : events) out.push_back(e.call);
    return out;
}

// A transport that takes batches when told to and remembers their sizes.
class FakeTransport : public apps::clients::ITransport {
public:
    bool IsOnline() const override { return online; }
    // Runs done before returning, so the batch is already answered when the client call that
    // caused the send comes back. That is why the tests can look at batches and at the queue's
    // count straight away, without waiting.
    void Send(const std::string&, std::vector<QueuedEvent> batch, Done done) override {
        batches.push_back(batch.size());
        done(apps::clients::DeliveryResult{apps::clients::Verdict::Accepted, "", 0.0, {}, {}, 0});
    }
    bool online = true;
    std::vector<size_t> batches;
};

class ClientsTest : public ::testing::Test {
protected:
    ClientsTest() { runtime::Log::SetEchoToStderr(false); }
    // The test framework builds a new fixture for each test, so two tests that use the default
    // name still get different files.
    std::string Path(const std::string& name = "queue.sqlite") const { return (dir.Path() / name).string(); }
    testing_support::TempDir dir;
};

TEST_F(ClientsTest, BoundedQueueDropsOldestAndPersists) {
    struct Case {
        // A zero limit means no limit, as the third row shows. In the second row an event takes 1
        // + 1 + 22 + 16 = 40 bytes, so 3 * 40 holds exactly three. In the last row both limits are
        // set and the byte limit is reached long before ten events.
        StoreLimits limits;
        size_t payloadBytes;
        std::vector<std::string> kept;
    };
    // Each event below takes 1 + 1 + payload + 16 bytes.
    const std::vector<Case> cases{
        {{3, 0}, 2, {"c", "d", "e"}},
        {{0, 3 * 40}, 22, {"c", "d", "e"}},
        {{0, 0}, 2, {"a", "b", "c", "d", "e"}},
        {{10, 3 * 40}, 22, {"c", "d", "e"}},
    };
    int index = 0;
    for (const auto& c : cases) {
        // The index gives each case a file of its own; with a shared one, a case would start with
        // the events left by the case before.
        std::string path = Path("bounded" + std::to_string(index++) + ".sqlite");
        {
            // This queue is destroyed at the end of the block, so the one opened next has nothing
            // but the file to go by.
            SqliteEventQueue queue(path, c.limits);
            ASSERT_TRUE(queue.IsOpen());
            for (const char* call : {"a", "b", "c", "d", "e"}) queue.Push(Event(call, c.payloadBytes));
            EXPECT_EQ(CallsIn(queue.Peek(100)), c.kept);
            EXPECT_EQ(queue.Count(), c.kept.size());
        }
        // A new process sees the same calls and keeps counting ids upwards.
        SqliteEventQueue reopened(path, c.limits);
        EXPECT_EQ(CallsIn(reopened.Peek(100)), c.kept);
        reopened.Push(Event("f", c.payloadBytes));
        auto all = reopened.Peek(100);
        EXPECT_EQ(all.back().call, "f");
        // Five events were pushed before this one. An id above 5 shows that numbering goes on from
        // the highest id given out, even where just three rows are left in the file.
        EXPECT_GT(all.back().id, int64_t{5});
        // Without limits the queue holds a to f, six events. With them, f pushes out the oldest
        // and the count stays at three.
        EXPECT_LE(all.size(), c.limits.maxEvents == 0 && c.limits.maxBytes == 0 ? 6u : 3u);
    }
}

TEST_F(ClientsTest, RemovingADeliveredBatchKeepsTheRest) {
    SqliteEventQueue queue(Path(), {});
    for (const char* call : {"a", "b", "c"}) queue.Push(Event(call));
    // Peek leaves the events in the queue; they go when RemoveThrough is given the last id of the
    // batch. This relies on ids rising in push order, so that a and b lie at or below that id and
    // c above it.
    auto batch = queue.Peek(2);
    queue.RemoveThrough(batch.back().id);
    EXPECT_EQ(CallsIn(queue.Peek(10)), (std::vector<std::string>{"c"}));
}

TEST_F(ClientsTest, KilledWriterKeepsEveryCommittedCall) {
    // The file is created and its queue closed before the fork, because an SQLite connection must
    // not be carried over into a child process. Parent and child each open their own.
    std::string path = Path();
    { SqliteEventQueue create(path, {}); }
    int ready[2];
    ASSERT_EQ(pipe(ready), 0);
    pid_t child = fork();
    ASSERT_GE(child, 0);
    // The child loops here until it is killed. It must not leave this block, or a second process
    // would carry on with the rest of the test run.
    if (child == 0) {
        SqliteEventQueue queue(path, {});
        for (int i = 0;; ++i) {
            queue.Push(Event("e" + std::to_string(i)));
            // The byte goes out after the push of e50, the 51st event, and tells the parent that
            // this many pushes have returned.
            if (i == 50) (void)!write(ready[1], "x", 1);
        }
    }
    char byte;
    ASSERT_EQ(read(ready[0], &byte, 1), 1);
    kill(child, SIGKILL);
    int status = 0;
    // Waits until the child is really gone, so nothing is still writing when the parent reads the
    // file.
    waitpid(child, &status, 0);
    close(ready[0]);
    close(ready[1]);

    std::string error;
    auto events = SqliteEventQueue::ReadFile(path, error);
    EXPECT_EQ(error, "");
    // The child went on pushing between its signal and the kill, so 51 is a lower bound. The names
    // must then run on from e0 without a gap.
    ASSERT_GE(events.size(), 51u);
    for (size_t i = 0; i < events.size(); ++i) EXPECT_EQ(events[i].call, "e" + std::to_string(i));
    SqliteEventQueue reopened(path, {});
    reopened.Push(Event("after"));
    EXPECT_EQ(reopened.Count(), events.size() + 1);
}

TEST_F(ClientsTest, DamagedFileSetAsideQueueStartsAfresh) {
    std::string path = Path();
    // The temporary stream closes at the end of the statement, so the bytes are in the file before
    // the queue opens it. A run of z is not an SQLite header, so the file can't be read as a
    // database.
    std::ofstream(path) << std::string(4096, 'z');
    std::vector<std::string> errors;
    // Subscribed before the queue is built, since the error is reported while it opens. The
    // handler writes to a local vector, so it is taken off again before that vector goes.
    int token =
        runtime::Log::Subscribe([&](const std::string& text, const std::string&, runtime::LogKind kind) {
            if (kind == runtime::LogKind::Error) errors.push_back(text);
        });
    SqliteEventQueue queue(path, {});
    runtime::Log::Unsubscribe(token);
    EXPECT_TRUE(queue.IsOpen());
    EXPECT_TRUE(std::filesystem::exists(path + ".damaged"));
    ASSERT_EQ(errors.size(), 1u);
    queue.Push(Event("a"));
    EXPECT_EQ(queue.Count(), 1u);
}

TEST_F(ClientsTest, UnusableFolderHoldsCallsInMemory) {
    // A path below a plain file can't be created whatever rights the user has, which a folder with
    // its write permission removed would not ensure.
    std::ofstream(Path("plain-file")) << "x";
    std::vector<std::string> errors;
    int token = runtime::Log::Subscribe([&](const std::string& text, const std::string&, runtime::LogKind kind) {
        if (kind == runtime::LogKind::Error) errors.push_back(text);
    });
    SqliteEventQueue queue(Path("plain-file") + "/queue.sqlite", {});
    queue.Push(Event("a"));
    queue.Push(Event("b"));
    runtime::Log::Unsubscribe(token);
    EXPECT_FALSE(queue.IsOpen());
    EXPECT_EQ(CallsIn(queue.Peek(10)), (std::vector<std::string>{"a", "b"}));
    // Opening and both pushes ran while the handler was subscribed, so the one error covers them
    // together: a queue that failed to open doesn't report again for the calls it holds in memory.
    EXPECT_EQ(errors.size(), 1u);
}

TEST_F(ClientsTest, BatchesFollowEachClientsPolicy) {
    double now = 0.0;
    auto transport = std::make_shared<FakeTransport>();

    apps::clients::GameAnalyticsClient gameAnalytics(std::make_shared<apps::clients::MemoryEventQueue>());
    gameAnalytics.SetClock([&] { return now; });
    gameAnalytics.SetTransport(transport);
    gameAnalytics.Initialize();
    // Together with the event from Initialize, 701 are queued, more than a full batch. Nothing
    // goes while the clock stands at 0, so a full queue alone doesn't start a send here.
    for (int i = 0; i < 700; ++i) gameAnalytics.NewDesignEvent("e");
    EXPECT_TRUE(transport->batches.empty());
    now = 8.0;
    gameAnalytics.NewDesignEvent("e");
    // One batch of at most 500 per period; the rest waits for the next one.
    EXPECT_EQ(transport->batches, (std::vector<size_t>{500}));
    // 701 events and the one at 8 s make 702; less the 500 sent, 202 remain.
    EXPECT_EQ(gameAnalytics.Queue().Count(), 202u);

    transport->batches.clear();
    apps::clients::AppMetricaClient appMetrica(std::make_shared<apps::clients::MemoryEventQueue>());
    appMetrica.SetClock([&] { return now; });
    appMetrica.SetTransport(transport);
    // Here the number of events counts: six stay queued and the seventh sends them all, with the
    // clock standing still. Further down, two events go because 90 s have passed since that batch.
    for (int i = 0; i < 6; ++i) appMetrica.ReportEvent("e");
    EXPECT_TRUE(transport->batches.empty());
    appMetrica.ReportEvent("e");
    EXPECT_EQ(transport->batches, (std::vector<size_t>{7}));
    appMetrica.ReportEvent("e");
    now = 98.0;
    appMetrica.ReportEvent("e");
    EXPECT_EQ(transport->batches, (std::vector<size_t>{7, 2}));

    // Offline, a flush keeps everything queued.
    transport->online = false;
    appMetrica.ReportEvent("e");
    appMetrica.SendEventsBuffer();
    // The queue was empty after the batches of 7 and 2, so the count of 2 is the new report plus a
    // record that SendEventsBuffer leaves of its own call.
    EXPECT_EQ(appMetrica.Queue().Count(), 2u);
    transport->online = true;
    appMetrica.SendEventsBuffer();
    EXPECT_EQ(appMetrica.Queue().Count(), 0u);
}

TEST_F(ClientsTest, NewSessionAfterPauseOutlastsTimeout) {
    double now = 0.0;
    apps::clients::AppMetricaClient client(std::make_shared<apps::clients::MemoryEventQueue>());
    client.SetClock([&] { return now; });
    apps::clients::AppMetricaConfig config;
    config.sessionTimeout = 50;
    client.Activate(config);
    std::string first = client.Session();
    client.PauseSession();
    // The first pause lasts 40 s, under the timeout of 50, and the session goes on. The second
    // runs from 40 to 100, which is 60 s, and a new session begins. What counts is the length of
    // one pause.
    now = 40.0;
    client.ResumeSession();
    EXPECT_EQ(client.Session(), first);
    client.PauseSession();
    now = 100.0;
    client.ResumeSession();
    EXPECT_NE(client.Session(), first);
    // The cast holds because this test handed the client a MemoryEventQueue. No transport is set,
    // so the events stay there, and an event keeps the session it was recorded in.
    auto& queue = static_cast<apps::clients::MemoryEventQueue&>(client.Queue());
    EXPECT_EQ(queue.Events().front().session, first);
    EXPECT_EQ(queue.Events().back().session, client.Session());
}

class ClientsStoreTest : public AppsFixture {
protected:
    // With an empty factory the clients open their own stores on disk, which the tests below look
    // for in the data folder. It has to be set before a test first asks for a client.
    ClientsStoreTest() { apps::clients::ServiceClients::SetQueueFactory({}); }
};

TEST_F(ClientsStoreTest, DumpPrintsQueuedCallsInOrder) {
    apps::clients::ServiceClients::GameAnalytics().Initialize();
    apps::clients::ServiceClients::GameAnalytics().NewDesignEvent("a:b");
    apps::clients::ServiceClients::AppMetrica().ReportEvent("level_start");
    // The clients are let go before the dump, which still finds the three calls, so it works from
    // the stores and not from live clients.
    apps::clients::ServiceClients::Reset();

    std::ostringstream out;
    std::string error;
    // The result is the number of calls printed, one JSON object per line. An empty store gives 0,
    // as the next test shows.
    EXPECT_EQ(apps::clients::RunAnalyticsDump(out, error), 3) << error;
    std::istringstream lines(out.str());
    std::vector<nlohmann::json> parsed;
    for (std::string line; std::getline(lines, line);) parsed.push_back(nlohmann::json::parse(line));
    ASSERT_EQ(parsed.size(), 3u);
    EXPECT_EQ(parsed[0]["service"], "GameAnalytics");
    EXPECT_EQ(parsed[0]["call"], "initialize");
    EXPECT_EQ(parsed[1]["data"]["event_id"], "a:b");
    EXPECT_EQ(parsed[2]["service"], "AppMetrica");
    EXPECT_EQ(parsed[2]["data"]["name"], "level_start");
    EXPECT_EQ(parsed[1]["session"], parsed[0]["session"]);
    // 1.7e9 seconds after 1970 falls in late 2023, so a time counted from the start of the process
    // or of the machine would fail here.
    EXPECT_GT(parsed[0]["time"].get<double>(), 1.7e9);
    EXPECT_TRUE(std::filesystem::exists(engine.DataDir() / "analytics" / "GameAnalytics.sqlite"));
}

TEST_F(ClientsStoreTest, SwitchedOffStoreKeepsNothing) {
    // Switched off before the first client is asked for, so that no store gets opened: even the
    // folder must not appear.
    apps::clients::ServiceClients::SetStoreEnabled(false);
    apps::clients::ServiceClients::GameAnalytics().Initialize();
    apps::clients::ServiceClients::AppMetrica().ReportEvent("x");
    EXPECT_EQ(apps::clients::ServiceClients::AppMetrica().Queue().Count(), 0u);
    EXPECT_FALSE(std::filesystem::exists(engine.DataDir() / "analytics"));
    std::ostringstream out;
    std::string error;
    EXPECT_EQ(apps::clients::RunAnalyticsDump(out, error), 0) << error;
}

}  // namespace
}  // namespace apps_test
