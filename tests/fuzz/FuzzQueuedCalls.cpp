// Queue files as found on a device (any call name, time and stored arguments in the rows): the
// queue reads every row back, each becomes a GameAnalytics event that writes back as JSON or is
// skipped with a reason, and --analytics-dump writes one JSON line for each, its arguments as
// JSON or as text.
//
// Input: up to eight calls, separated by lines holding "----"; each is its call name, a line
// with its time in seconds, then its arguments.
#include <sqlite3.h>

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

#include "apps/clients/AnalyticsDump.h"
#include "apps/clients/GameAnalyticsProtocol.h"
#include "apps/clients/SqliteEventQueue.h"
#include "tests/fuzz/FuzzSupport.h"

using apps::clients::QueuedEvent;
using nlohmann::json;

namespace {
std::string s_Data;
std::string s_Store;

// Writes the calls as rows of a queue file, as the queue lays them out.
void WriteStore(const std::vector<QueuedEvent>& calls) {
    std::filesystem::remove(s_Store);
    std::filesystem::remove(s_Store + "-wal");
    std::filesystem::remove(s_Store + "-shm");
    sqlite3* db = nullptr;
    if (sqlite3_open(s_Store.c_str(), &db) != SQLITE_OK) fuzz_support::Fail("cannot make the queue file");
    sqlite3_exec(
        db,
        "PRAGMA journal_mode=WAL; CREATE TABLE events(id INTEGER PRIMARY KEY AUTOINCREMENT, time REAL NOT "
        "NULL, session TEXT NOT NULL, call TEXT NOT NULL, payload TEXT NOT NULL, bytes INTEGER NOT NULL)",
        nullptr, nullptr, nullptr);
    sqlite3_stmt* insert = nullptr;
    sqlite3_prepare_v2(db, "INSERT INTO events(time, session, call, payload, bytes) VALUES(?, ?, ?, ?, ?)",
                       -1, &insert, nullptr);
    for (const QueuedEvent& call : calls) {
        sqlite3_reset(insert);
        sqlite3_bind_double(insert, 1, call.time);
        sqlite3_bind_text(insert, 2, call.session.data(), static_cast<int>(call.session.size()),
                          SQLITE_TRANSIENT);
        sqlite3_bind_text(insert, 3, call.call.data(), static_cast<int>(call.call.size()), SQLITE_TRANSIENT);
        sqlite3_bind_text(insert, 4, call.payload.data(), static_cast<int>(call.payload.size()),
                          SQLITE_TRANSIENT);
        sqlite3_bind_int64(insert, 5, static_cast<sqlite3_int64>(call.payload.size()));
        if (sqlite3_step(insert) != SQLITE_DONE) fuzz_support::Fail("cannot write a row");
    }
    sqlite3_finalize(insert);
    sqlite3_close(db);
}

QueuedEvent Parse(const std::string& part) {
    QueuedEvent call;
    size_t name = part.find('\n');
    call.call = part.substr(0, name);
    call.session = "0123456789abcdef0123456789abcdef";
    if (name == std::string::npos) return call;
    size_t time = part.find('\n', name + 1);
    call.time = std::strtod(
        part.substr(name + 1, time == std::string::npos ? std::string::npos : time - name - 1).c_str(),
        nullptr);
    // SQLite keeps no NaN: it would be a null, which the column refuses.
    if (std::isnan(call.time)) call.time = 0.0;
    if (time != std::string::npos) call.payload = part.substr(time + 1);
    return call;
}
}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz_support::QuietLog();
    s_Data = (fuzz_support::ScratchDir() / "data").string();
    s_Store = s_Data + "/analytics/GameAnalytics.sqlite";
    std::filesystem::create_directories(s_Data + "/analytics");
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::vector<std::string> parts = fuzz_support::SplitParts(fuzz_support::Text(data, size), 8);
    std::vector<QueuedEvent> calls;
    for (const std::string& part : parts) calls.push_back(Parse(part));
    WriteStore(calls);

    std::vector<QueuedEvent> queued;
    {
        apps::clients::SqliteEventQueue queue(s_Store, apps::clients::StoreLimits{});
        if (queue.Count() != calls.size()) fuzz_support::Fail("the queue does not count every row");
        queued = queue.Peek(calls.size());
    }
    if (queued.size() != calls.size()) fuzz_support::Fail("the queue does not read every row");
    apps::clients::GameAnalyticsProtocol::Counters counters;
    for (const QueuedEvent& call : queued) {
        std::string why;
        std::optional<json> event = apps::clients::GameAnalyticsProtocol::EventOf(call, counters, why);
        if (event) {
            if (!event->is_object() || !event->contains("category"))
                fuzz_support::Fail("an event without a category");
            (void)event->dump();
        }
        if (counters.sessionNum < 1 || counters.sessionNum > 1000000000)
            fuzz_support::Fail("session number out of range");
    }

    std::ostringstream out;
    std::string error;
    int count = apps::clients::WriteAnalyticsDump(out, s_Data, error);
    if (count != static_cast<int>(calls.size()))
        fuzz_support::Fail("the dump wrote " + std::to_string(count) + " lines: " + error);
    std::istringstream lines(out.str());
    for (std::string line; std::getline(lines, line);) {
        json dumped = json::parse(line, nullptr, false);
        if (dumped.is_discarded() || !dumped.is_object())
            fuzz_support::Fail("a dump line is not JSON: " + line.substr(0, 200));
        if (!dumped.contains("data") || !dumped.contains("call"))
            fuzz_support::Fail("a dump line without its call");
    }
    return 0;
}
