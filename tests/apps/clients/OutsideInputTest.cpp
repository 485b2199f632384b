// What the analytics code reads from outside the process (settings, its state files, stored
// calls, the services' answers) is held to limits of size, depth and number range.
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sqlite3.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <limits>
#include <nlohmann/json.hpp>
#include <sstream>
#include <thread>

#include "apps/clients/AnalyticsDelivery.h"
#include "apps/clients/AnalyticsDump.h"
#include "apps/clients/FacebookProtocol.h"
#include "apps/clients/GameAnalyticsProtocol.h"
#include "apps/clients/HttpSession.h"
#include "apps/clients/SqliteEventQueue.h"
#include "runtime/log/Log.h"
#include "runtime/save/FolderFaults.h"
#include "runtime/save/SaveFiles.h"
#include "tests/support/ForkedRun.h"
#include "tests/support/LoopbackCollector.h"
#include "tests/support/TestEngine.h"

namespace apps_test {
namespace {

namespace fs = std::filesystem;
using apps::clients::GameAnalyticsProtocol;
using apps::clients::HttpSession;
using apps::clients::QueuedEvent;
using apps::clients::Verdict;
using testing_support::CollectedRequest;
using testing_support::CollectorAnswer;
using Json = nlohmann::json;

double Now() {
    return std::chrono::duration<double>(std::chrono::system_clock::now().time_since_epoch()).count();
}

QueuedEvent Call(int64_t id, const std::string& call, const std::string& payload, double time = Now()) {
    QueuedEvent event;
    event.id = id;
    event.time = time;
    event.session = "0123456789abcdef0123456789abcdef";
    event.call = call;
    event.payload = payload;
    return event;
}

std::string Nested(size_t depth) {
    return std::string(depth, '[') + std::string(depth, ']');
}

TEST(OutsideInput, OnlyHttpsOrThisDeviceMayCarryKeys) {
    const std::vector<std::pair<const char*, bool>> cases{
        {"https://api.gameanalytics.com", true},
        {"https://graph.facebook.com/v17.0", true},
        {"http://127.0.0.1:8080", true},
        {"http://localhost/ga", true},
        {"http://[::1]:9000", true},
        // The text before "@" is a user name: the host is example.com.
        {"http://127.0.0.1:x@example.com/ga", false},
        {"http://localhost@example.com", false},
        {"https://user:secret@api.gameanalytics.com", false},
        {"http://example.com", false},
        {"http://127.0.0.1.example.com/", false},
        {"ftp://127.0.0.1/", false},
        {"https://", false},
        {"https://api.gameanalytics.com/?x=", false},
        {"https://api.gameanalytics.com/#x", false},
        {"", false},
        {"127.0.0.1", false},
    };
    for (const auto& [url, safe] : cases)
        EXPECT_EQ(apps::clients::AnalyticsDelivery::IsSafeUrl(url), safe) << url;
}

TEST(OutsideInput, TimeoutOutsideItsBoundsTakesTheDefault) {
    const std::vector<std::pair<float, double>> cases{
        {5.f, 5.0},
        {600.f, 600.0},
        {1e30f, 10.0},
        {std::numeric_limits<float>::infinity(), 10.0},
        {std::numeric_limits<float>::quiet_NaN(), 10.0},
        {0.f, 10.0},
        {-3.f, 10.0},
        {0.01f, 10.0},
    };
    for (const auto& [seconds, taken] : cases) {
        apps::clients::AnalyticsDelivery delivery;
        delivery.timeoutSeconds = seconds;
        EXPECT_EQ(delivery.Timeout(), taken) << seconds;
    }
}

// The protocols over a loopback collector, called straight from the test's thread.
class OutsideAnswers : public ::testing::Test {
protected:
    GameAnalyticsProtocol GameAnalytics() const {
        return GameAnalyticsProtocol({collector.Url(), "5c6bcb5402204249437fb5a7a80a4959",
                                      "16813a12f718bc5c620f56944e1abc3ea13ccbac", 5.0, StatePath(),
                                      runtime::DeviceInfo::Current()});
    }
    std::string StatePath() const { return (temp.Path() / "GameAnalytics.delivery.json").string(); }
    apps::clients::FacebookProtocol Facebook() const {
        return apps::clients::FacebookProtocol({collector.Url() + "/v23.0", "1234567890", "fbclienttoken0", 5.0,
                                                FacebookStatePath(), runtime::DeviceInfo::Current()});
    }
    std::string FacebookStatePath() const { return (temp.Path() / "Facebook.delivery.json").string(); }
    // The events of the collector's last events call.
    Json LastEvents() const {
        Json events;
        for (const CollectedRequest& request : collector.Requests())
            if (request.path.size() > 7 && request.path.compare(request.path.size() - 7, 7, "/events") == 0)
                events = Json::parse(request.text, nullptr, false);
        return events;
    }

    testing_support::TempDir temp;
    testing_support::LoopbackCollector collector;
    HttpSession http;
};

// A state file nested 100 000 deep, or with counters beyond int, starts afresh or within range.
TEST_F(OutsideAnswers, DamagedStateFilesGiveCountersInRange) {
    const std::vector<std::string> states{
        "{\"user_id\":\"u\",\"x\":" + Nested(100000) + "}",
        R"({"user_id":"u","through":1e300,"after":{"session_num":1e300,"last_session":"s","attempts":{"L1":1e300}}})",
        R"({"user_id":"u","through":0,"after":{"session_num":2147483647,"last_session":"s","attempts":{"L1":2147483647}}})",
        R"({"user_id":"u","through":-5,"after":{"session_num":-2147483648,"attempts":{"L1":-1,"L2":"x"}}})",
        // The batch's own session as the last one, with no number: the batch still starts at 1.
        R"({"user_id":"u","through":9,"before":{"last_session":"0123456789abcdef0123456789abcdef"}})",
        // Texts where numbers belong and the other way round; a damaged Facebook install id.
        R"({"user_id":"u","anon_id":"xZ5c0d6e3c","through":"x","after":{"last_session":5,"session_num":"2"}})",
    };
    for (const std::string& state : states) {
        std::ofstream(StatePath(), std::ios::trunc) << state;
        GameAnalyticsProtocol protocol = GameAnalytics();
        std::vector<QueuedEvent> batch{
            Call(1, "session_start", "{}"),
            Call(2, "progression_event", R"({"status":"Fail","progression01":"L1"})")};
        EXPECT_EQ(protocol.Deliver(batch, http).verdict, Verdict::Accepted) << state.substr(0, 80);
        Json events = LastEvents();
        ASSERT_TRUE(events.is_array() && events.size() == 2) << state.substr(0, 80);
        for (const Json& event : events) {
            EXPECT_GE(event["session_num"].get<int64_t>(), 1) << state.substr(0, 80);
            EXPECT_LE(event["session_num"].get<int64_t>(), 1000000000) << state.substr(0, 80);
        }
        EXPECT_GE(events[1]["attempt_num"].get<int64_t>(), 1) << state.substr(0, 80);
        EXPECT_LE(events[1]["attempt_num"].get<int64_t>(), 1000000000) << state.substr(0, 80);

        std::ofstream(FacebookStatePath(), std::ios::trunc) << state;
        apps::clients::FacebookProtocol facebook = Facebook();
        auto activation = facebook.Deliver({Call(1, "activate_app", "{}")}, http);
        EXPECT_EQ(activation.verdict, Verdict::Accepted) << state.substr(0, 80) << ": " << activation.reason;
    }
}

// The init answer's server time is followed only when it is a time of this era; a stored call's
// time beyond int64_t goes out as the time of sending.
TEST_F(OutsideAnswers, ServerTimesOutOfRangeAreIgnored) {
    struct Case {
        Json serverTs;
        double callTime;
        double expectedOffset;
    };
    const std::vector<Case> cases{
        {1e300, Now(), 0.0}, {-1e300, Now(), 0.0}, {1e12, Now(), 0.0}, {Now() + 1000.0, Now(), 1000.0},
        {Now(), 1e300, 0.0}, {Now(), -1e300, 0.0},
    };
    for (const Case& c : cases) {
        collector.SetHandler([&](const CollectedRequest& request) {
            CollectorAnswer answer = testing_support::LoopbackCollector::DefaultAnswer(request);
            if (request.path.find("/init") != std::string::npos)
                answer.body = Json{{"enabled", true}, {"server_ts", c.serverTs}}.dump();
            return answer;
        });
        GameAnalyticsProtocol protocol = GameAnalytics();
        ASSERT_EQ(protocol.Deliver({Call(1, "session_start", "{}", c.callTime)}, http).verdict,
                  Verdict::Accepted);
        Json events = LastEvents();
        ASSERT_TRUE(events.is_array() && events.size() == 1);
        const double sent = static_cast<double>(events[0]["client_ts"].get<int64_t>());
        EXPECT_NEAR(sent, Now() + c.expectedOffset, 30.0) << c.serverTs.dump() << " " << c.callTime;
    }
}

// Stored arguments nested too deep are skipped as unreadable, never walked.
TEST_F(OutsideAnswers, DeepStoredArgumentsAreSkipped) {
    const std::string deep = Nested(100000);
    GameAnalyticsProtocol gameAnalytics = GameAnalytics();
    auto ga = gameAnalytics.Deliver(
        {Call(1, "session_start", "{}"),
         Call(2, "design_event", "{\"event_id\":\"a\",\"fields\":{\"x\":" + deep + "}}")},
        http);
    EXPECT_EQ(ga.verdict, Verdict::Accepted);
    ASSERT_EQ(ga.skipped.size(), 1u);
    EXPECT_EQ(ga.skipped[0].first, 2);

    apps::clients::FacebookProtocol facebook = Facebook();
    auto fb =
        facebook.Deliver({Call(1, "activate_app", "{}"),
                          Call(2, "log_app_event", "{\"name\":\"x\",\"parameters\":{\"p\":" + deep + "}}")},
                         http);
    EXPECT_EQ(fb.verdict, Verdict::Accepted) << fb.reason;
    ASSERT_EQ(fb.skipped.size(), 1u) << (fb.skipped.empty() ? "" : fb.skipped[0].second);
    EXPECT_EQ(fb.skipped[0].first, 2) << fb.skipped[0].second;
}

// A long answer body ends the exchange at the cap, whether or not it announced its length; the
// status stands.
TEST_F(OutsideAnswers, LongAnswerBodiesAreCut) {
    const std::string body(3 * HttpSession::kMaxAnswerBytes, 'x');
    collector.SetHandler([&](const CollectedRequest&) {
        CollectorAnswer answer;
        answer.status = 500;
        answer.body = body;
        return answer;
    });
    apps::clients::HttpRequest request;
    request.url = collector.Url() + "/v2/x/events";
    apps::clients::HttpResponse announced = http.Post(request);
    EXPECT_EQ(announced.status, 500);
    EXPECT_TRUE(announced.body.empty());
    EXPECT_NE(announced.error.find("longer than"), std::string::npos) << announced.error;

    // A server that sends no length and just keeps going until it closes.
    int listener = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ASSERT_EQ(::bind(listener, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
    ASSERT_EQ(::listen(listener, 1), 0);
    socklen_t length = sizeof address;
    ::getsockname(listener, reinterpret_cast<sockaddr*>(&address), &length);
    std::thread server([&] {
        int client = ::accept(listener, nullptr, nullptr);
        char buffer[4096];
        (void)::recv(client, buffer, sizeof buffer, 0);
        const std::string head = "HTTP/1.1 200 OK\r\nConnection: close\r\n\r\n";
        (void)::send(client, head.data(), head.size(), MSG_NOSIGNAL);
        for (size_t sent = 0; sent < body.size();) {
            ssize_t n =
                ::send(client, body.data() + sent, std::min<size_t>(65536, body.size() - sent), MSG_NOSIGNAL);
            if (n <= 0) break;
            sent += static_cast<size_t>(n);
        }
        ::close(client);
    });
    request.url = "http://127.0.0.1:" + std::to_string(ntohs(address.sin_port)) + "/x";
    apps::clients::HttpResponse streamed = http.Post(request);
    server.join();
    ::close(listener);
    EXPECT_EQ(streamed.status, 200);
    EXPECT_TRUE(streamed.body.empty());
    EXPECT_NE(streamed.error.find("longer than"), std::string::npos) << streamed.error;
}

// A store with the given calls, in WAL mode and closed cleanly, as the game leaves it.
void MakeStore(const fs::path& path, const std::vector<std::string>& payloads) {
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(path.c_str(), &db), SQLITE_OK);
    sqlite3_exec(
        db,
        "PRAGMA journal_mode=WAL; CREATE TABLE events(id INTEGER PRIMARY KEY AUTOINCREMENT, time REAL NOT "
        "NULL, session TEXT NOT NULL, call TEXT NOT NULL, payload TEXT NOT NULL, bytes INTEGER NOT NULL)",
        nullptr, nullptr, nullptr);
    for (const std::string& payload : payloads) {
        sqlite3_stmt* insert = nullptr;
        sqlite3_prepare_v2(
            db,
            "INSERT INTO events(time, session, call, payload, bytes) VALUES(1, 's', 'design_event', ?, 1)",
            -1, &insert, nullptr);
        sqlite3_bind_text(insert, 1, payload.data(), static_cast<int>(payload.size()), SQLITE_TRANSIENT);
        ASSERT_EQ(sqlite3_step(insert), SQLITE_DONE);
        sqlite3_finalize(insert);
    }
    sqlite3_close(db);
}

// The dump writes a stored call nested too deep to write back as its text.
TEST(OutsideInput, DumpShowsDeepArgumentsAsText) {
    testing_support::TempDir temp;
    fs::create_directories(temp.Path() / "analytics");
    const std::string deep = "{\"x\":" + Nested(100000) + "}";
    MakeStore(temp.Path() / "analytics/GameAnalytics.sqlite", {R"({"event_id":"a"})", deep});
    std::ostringstream out;
    std::string error;
    EXPECT_EQ(apps::clients::WriteAnalyticsDump(out, temp.Path().string(), error), 2) << error;
    std::istringstream lines(out.str());
    std::string line;
    ASSERT_TRUE(std::getline(lines, line));
    EXPECT_EQ(Json::parse(line)["data"], (Json{{"event_id", "a"}}));
    ASSERT_TRUE(std::getline(lines, line));
    EXPECT_EQ(Json::parse(line)["data"], deep);
}

// The dump reads a folder it cannot write, and writes nothing there. A test run as root drops to
// another user in the child, since permissions do not hold for root.
TEST(OutsideInput, DumpReadsAReadOnlyFolder) {
    testing_support::TempDir temp;
    fs::path data = temp.Path() / "data";
    fs::create_directories(data / "analytics");
    MakeStore(data / "analytics/GameAnalytics.sqlite", {R"({"event_id":"a"})", R"({"event_id":"b"})"});
    for (const fs::path& folder : {temp.Path(), data, data / "analytics"})
        fs::permissions(folder, fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec |
                                    fs::perms::others_read | fs::perms::others_exec);
    fs::permissions(data / "analytics/GameAnalytics.sqlite",
                    fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
    fs::permissions(data / "analytics", fs::perms::owner_read | fs::perms::owner_exec |
                                            fs::perms::group_read | fs::perms::group_exec |
                                            fs::perms::others_read | fs::perms::others_exec);
    testing_support::ForkedRun run = testing_support::RunForked(
        [&](int) {
            std::ostringstream out;
            std::string error;
            return std::to_string(apps::clients::WriteAnalyticsDump(out, data.string(), error)) + " " + error;
        },
        true);
    fs::permissions(data / "analytics", fs::perms::owner_all);
    ASSERT_TRUE(run.exited && run.code == 0) << run.code;
    std::string report = run.text;
    EXPECT_EQ(report, "2 ");
    std::vector<std::string> files;
    for (const auto& entry : fs::directory_iterator(data / "analytics"))
        files.push_back(entry.path().filename().string());
    EXPECT_EQ(files, std::vector<std::string>{"GameAnalytics.sqlite"});
}

// Four stores in a folder that cannot be made are one line naming the folder.
TEST(OutsideInput, UnwritableFolderIsOneLineForEveryStore) {
    std::vector<std::string> errors;
    runtime::Log::SetEchoToStderr(false);
    int token =
        runtime::Log::Subscribe([&](const std::string& text, const std::string&, runtime::LogKind kind) {
            if (kind == runtime::LogKind::Error) errors.push_back(text);
        });
    runtime::FolderFaults::Reset();
    // Nobody, root included, makes folders in /sys.
    const std::string folder = "/sys/ropeguard-test-" + std::to_string(::getpid()) + "/analytics";
    {
        std::vector<std::unique_ptr<apps::clients::SqliteEventQueue>> stores;
        for (const char* service : {"GameAnalytics", "AppMetrica", "Tenjin", "Facebook"}) {
            stores.push_back(std::make_unique<apps::clients::SqliteEventQueue>(
                folder + "/" + service + ".sqlite", apps::clients::StoreLimits{}));
            stores.back()->Push(Call(0, "design_event", "{}"));
        }
    }
    runtime::Log::Unsubscribe(token);
    runtime::FolderFaults::Reset();
    ASSERT_EQ(errors.size(), 1u) << (errors.empty() ? "" : errors[0] + "\n" + errors.back());
    EXPECT_NE(errors[0].find("'" + folder + "' cannot be written"), std::string::npos) << errors[0];
}

}  // namespace
}  // namespace apps_test

namespace apps_test {
namespace {

// A data folder made read-only after a run, as a phone's storage may turn: its four stores and a
// save failing are one line naming the folder. A test run as root drops to another user in the
// child, since permissions do not hold for root.
TEST(OutsideInput, ReadOnlyFolderIsOneLine) {
    testing_support::TempDir temp;
    const fs::path data = temp.Path() / "data";
    const std::vector<std::string> services{"GameAnalytics", "AppMetrica", "Tenjin", "Facebook"};
    fs::create_directories(data / "analytics");
    for (const std::string& service : services) MakeStore(data / "analytics" / (service + ".sqlite"), {"{}"});
    fs::create_directories(data / "data");
    std::ofstream(data / "data/LevelsData.json") << "{\"format\": 1, \"values\": {\"player\": 2}}\n";
    const auto readable = fs::perms::owner_read | fs::perms::owner_exec | fs::perms::group_read |
                          fs::perms::group_exec | fs::perms::others_read | fs::perms::others_exec;
    fs::permissions(temp.Path(), readable | fs::perms::owner_write);
    for (const auto& entry : fs::recursive_directory_iterator(data))
        fs::permissions(entry.path(),
                        entry.is_directory() ? readable : fs::perms::owner_read | fs::perms::others_read);
    fs::permissions(data, readable);
    testing_support::ForkedRun run = testing_support::RunForked(
        [&](int) {
            std::string errors;
            runtime::Log::SetEchoToStderr(false);
            runtime::Log::Subscribe([&](const std::string& text, const std::string&, runtime::LogKind kind) {
                if (kind == runtime::LogKind::Error) errors += text + "\n";
            });
            runtime::FolderFaults::SetDataFolder(data.string());
            {
                std::vector<std::unique_ptr<apps::clients::SqliteEventQueue>> stores;
                for (const std::string& service : services) {
                    stores.push_back(std::make_unique<apps::clients::SqliteEventQueue>(
                        (data / "analytics" / (service + ".sqlite")).string(), apps::clients::StoreLimits{}));
                    stores.back()->Push(Call(0, "design_event", "{}"));
                }
            }
            runtime::SaveFiles::SaveInt("player", 3, (data / "data/LevelsData.json").string());
            return errors;
        },
        true);
    for (const auto& entry : fs::recursive_directory_iterator(data))
        if (entry.is_directory()) fs::permissions(entry.path(), fs::perms::owner_all);
    fs::permissions(data, fs::perms::owner_all);
    ASSERT_TRUE(run.exited && run.code == 0) << run.code;
    const std::string& errors = run.text;
    EXPECT_EQ(std::count(errors.begin(), errors.end(), '\n'), 1) << errors;
    EXPECT_NE(errors.find("'" + data.string() + "' cannot be written"), std::string::npos) << errors;
}

}  // namespace
}  // namespace apps_test
