#include "apps/clients/SqliteEventQueue.h"

#include <sqlite3.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <filesystem>

#include "apps/clients/QueueBytes.h"
#include "runtime/app/Application.h"
#include "runtime/log/Log.h"
#include "runtime/save/AtomicFile.h"
#include "runtime/save/FolderFaults.h"
#include "runtime/save/Storage.h"

namespace apps::clients {

namespace {
// AUTOINCREMENT never hands out the id of a deleted row again, so an id stays a sound mark for
// delivered calls and a unique key in the history. The bytes column keeps each call's measured
// size, so totals are summed without reading payloads.
constexpr const char* kSchema =
    "CREATE TABLE IF NOT EXISTS events("
    "id INTEGER PRIMARY KEY AUTOINCREMENT, time REAL NOT NULL, session TEXT NOT NULL, "
    "call TEXT NOT NULL, payload TEXT NOT NULL, bytes INTEGER NOT NULL)";

// A prepared statement that finalises itself.
class Statement {
public:
    Statement(sqlite3* db, const char* sql) {
        // A null database or a failed prepare leaves the statement null, which callers test
        // through operator bool; finalising null does nothing.
        if (db != nullptr && sqlite3_prepare_v2(db, sql, -1, &m_Stmt, nullptr) != SQLITE_OK) m_Stmt = nullptr;
    }
    ~Statement() { sqlite3_finalize(m_Stmt); }
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;
    explicit operator bool() const { return m_Stmt != nullptr; }
    sqlite3_stmt* get() const { return m_Stmt; }
    void Text(int index, const std::string& text) {
        // SQLITE_TRANSIENT makes SQLite copy the text, so the string may be gone before the
        // statement is stepped.
        sqlite3_bind_text(m_Stmt, index, text.data(), static_cast<int>(text.size()), SQLITE_TRANSIENT);
    }
    std::string ColumnText(int column) const {
        // The text is fetched before its size, because fetching may convert the value and change
        // its length. A NULL column reads as an empty string.
        const unsigned char* text = sqlite3_column_text(m_Stmt, column);
        int size = sqlite3_column_bytes(m_Stmt, column);
        return text ? std::string(reinterpret_cast<const char*>(text), static_cast<size_t>(size))
                    : std::string();
    }

private:
    sqlite3_stmt* m_Stmt = nullptr;
};

// The calls that left the queue, kept for the dump; made with the first settlement.
constexpr const char* kHistorySchema =
    "CREATE TABLE IF NOT EXISTS history("
    "id INTEGER PRIMARY KEY, time REAL NOT NULL, session TEXT NOT NULL, call TEXT NOT NULL, "
    "payload TEXT NOT NULL, outcome TEXT NOT NULL, settled REAL NOT NULL, reason TEXT NOT NULL DEFAULT '')";

// The highest id the queue ever handed out: ids of calls that left it are not used again (the
// history keeps them).
constexpr const char* kHighestId =
    "SELECT MAX(COALESCE((SELECT MAX(id) FROM events), 0), "
    "COALESCE((SELECT seq FROM sqlite_sequence WHERE name = 'events'), 0))";

// Whether a table has a column; histories written before calls kept their reasons have none.
bool HasColumn(sqlite3* db, const char* table, const char* column) {
    Statement info(db, (std::string("PRAGMA table_info(") + table + ")").c_str());
    while (info && sqlite3_step(info.get()) == SQLITE_ROW)
        if (info.ColumnText(1) == column) return true;
    return false;
}

// Up to max calls after an id, oldest first (max 0: all). A failed read says why in error, when given.
std::vector<QueuedEvent> ReadEvents(sqlite3* db, size_t max, int64_t after = 0, std::string* error = nullptr) {
    std::vector<QueuedEvent> out;
    Statement select(db, "SELECT id, time, session, call, payload FROM events WHERE id > ? ORDER BY id LIMIT ?");
    if (!select) {
        if (error != nullptr && db != nullptr) *error = sqlite3_errmsg(db);
        return out;
    }
    sqlite3_bind_int64(select.get(), 1, after);
    // SQLite takes a negative LIMIT as no limit, which is how max 0 returns every row.
    sqlite3_bind_int64(select.get(), 2, max > 0 ? static_cast<sqlite3_int64>(max) : -1);
    int step = SQLITE_DONE;
    while ((step = sqlite3_step(select.get())) == SQLITE_ROW) {
        QueuedEvent event;
        event.id = sqlite3_column_int64(select.get(), 0);
        event.time = sqlite3_column_double(select.get(), 1);
        event.session = select.ColumnText(2);
        event.call = select.ColumnText(3);
        event.payload = select.ColumnText(4);
        out.push_back(std::move(event));
    }
    // The loop also ends on an error, so anything but SQLITE_DONE is a failed read; the rows read
    // until then are still returned.
    if (step != SQLITE_DONE && error != nullptr) *error = sqlite3_errmsg(db);
    return out;
}

// Whether the database has the queue's table; a store made but never written has none.
bool HasEventsTable(sqlite3* db, std::string& error) {
    Statement table(db, "SELECT 1 FROM sqlite_master WHERE type = 'table' AND name = 'events'");
    if (!table) {
        error = sqlite3_errmsg(db);
        return false;
    }
    int step = sqlite3_step(table.get());
    if (step != SQLITE_ROW && step != SQLITE_DONE) error = sqlite3_errmsg(db);
    return step == SQLITE_ROW;
}

// The history's rows, oldest first; none when the queue never settled a call.
std::vector<SettledEvent> HistoryRows(sqlite3* db, std::string& error) {
    std::vector<SettledEvent> out;
    Statement table(db, "SELECT 1 FROM sqlite_master WHERE type = 'table' AND name = 'history'");
    if (!table || sqlite3_step(table.get()) != SQLITE_ROW) return out;
    Statement select(db, HasColumn(db, "history", "reason")
                             ? "SELECT id, time, session, call, payload, outcome, settled, reason FROM history ORDER BY id"
                             : "SELECT id, time, session, call, payload, outcome, settled, '' FROM history ORDER BY id");
    int step = SQLITE_DONE;
    while (select && (step = sqlite3_step(select.get())) == SQLITE_ROW) {
        SettledEvent settled;
        settled.event.id = sqlite3_column_int64(select.get(), 0);
        settled.event.time = sqlite3_column_double(select.get(), 1);
        settled.event.session = select.ColumnText(2);
        settled.event.call = select.ColumnText(3);
        settled.event.payload = select.ColumnText(4);
        std::string outcome = select.ColumnText(5);
        settled.outcome = outcome == "rejected" ? Outcome::Rejected
                                                : outcome == "skipped" ? Outcome::Skipped : Outcome::Delivered;
        settled.settledAt = sqlite3_column_double(select.get(), 6);
        settled.reason = select.ColumnText(7);
        out.push_back(std::move(settled));
    }
    if (!select || step != SQLITE_DONE) error = sqlite3_errmsg(db);
    return out;
}

// A "file:" URI of a path, for the URI-only open options.
std::string FileUri(const std::string& path) {
    static const char* kHex = "0123456789ABCDEF";
    std::string uri = "file:";
    for (unsigned char c : path) {
        if (c == '%' || c == '?' || c == '#' || c < 0x20 || c >= 0x7f) {
            uri += '%';
            uri += kHex[c >> 4];
            uri += kHex[c & 15];
        } else {
            uri += static_cast<char>(c);
        }
    }
    return uri;
}

// Opens a store only to read it, in a folder that may be read-only. A store in WAL mode needs its
// shared-memory file to be read, which a read-only folder cannot give it; when no log holds
// calls that the file lacks, it is read as immutable instead, which needs nothing beside the
// file. Null with the reason in error when it cannot be read.
sqlite3* OpenForReading(const std::string& path, std::string& error) {
    sqlite3* db = nullptr;
    int code = sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READONLY, nullptr);
    if (code == SQLITE_OK)
        code = sqlite3_exec(db, "SELECT COUNT(*) FROM sqlite_master", nullptr, nullptr, nullptr);
    if (code == SQLITE_OK) return db;
    error = db != nullptr ? sqlite3_errmsg(db) : "out of memory";
    sqlite3_close(db);
    db = nullptr;
    if ((code & 0xff) != SQLITE_READONLY && (code & 0xff) != SQLITE_CANTOPEN) return nullptr;
    std::error_code missing;
    const auto log = std::filesystem::file_size(path + "-wal", missing);
    if (!missing && log > 0) {
        error += " (a read-only folder, and its write-ahead log holds calls only a writer can read)";
        return nullptr;
    }
    if (sqlite3_open_v2((FileUri(path) + "?immutable=1").c_str(), &db, SQLITE_OPEN_READONLY | SQLITE_OPEN_URI,
                        nullptr) == SQLITE_OK) {
        error.clear();
        return db;
    }
    error = db != nullptr ? sqlite3_errmsg(db) : "out of memory";
    sqlite3_close(db);
    return nullptr;
}

// What SQLite itself reports as a damaged file; anything else (full, read-only, busy, cannot
// open) passes and leaves the file alone.
bool IsDamage(int code) { return code == SQLITE_CORRUPT || code == SQLITE_NOTADB; }

// Failures after which the connection stays usable for reading.
bool KeepsConnection(int code) {
    return code == SQLITE_FULL || code == SQLITE_READONLY || code == SQLITE_BUSY || code == SQLITE_LOCKED;
}
}  // namespace

SqliteEventQueue::SqliteEventQueue(std::string path, StoreLimits limits, std::string vfs)
    : m_Path(std::move(path)), m_Vfs(std::move(vfs)), m_Limits(limits) {
    m_FlushToken = runtime::Application::AddSaveFlush([this] { Checkpoint(); });
    // The first write of a run waits for the disk (a new file's set-up, the log's first header),
    // so during the start-up calls are held in memory and written once the first frame is out.
    // An existing file is opened at once: reading it does not wait.
    if (runtime::Application::StartupUnderWay()) {
        m_Deferred = true;
        m_AfterStartupToken = runtime::Application::AfterStartup([this] {
            m_AfterStartupToken = 0;
            m_Deferred = false;
            if (HeldCount() > 0 || m_Delivered > 0 || !m_HeldSettled.empty()) Store();
        });
        if (runtime::Storage::Current().Exists(m_Path) == 0) Open();
        return;
    }
    Open();
}

SqliteEventQueue::~SqliteEventQueue() {
    runtime::Application::CancelAfterStartup(m_AfterStartupToken);
    runtime::Application::RemoveSaveFlush(m_FlushToken);
    if (HeldCount() > 0 || !m_HeldSettled.empty()) Store();
    Close();
}

void SqliteEventQueue::Checkpoint() {
    m_Deferred = false;
    if (HeldCount() > 0 || !m_HeldSettled.empty()) Store();
    // The log's commits are synced only at checkpoints; this one also empties the log file.
    if (m_Db != nullptr) sqlite3_wal_checkpoint_v2(m_Db, nullptr, SQLITE_CHECKPOINT_TRUNCATE, nullptr, nullptr);
}

bool SqliteEventQueue::TryOpen(int& code) {
    std::error_code made;
    std::filesystem::create_directories(std::filesystem::path(m_Path).parent_path(), made);
    if (sqlite3_open_v2(m_Path.c_str(), &m_Db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE,
                        m_Vfs.empty() ? nullptr : m_Vfs.c_str()) != SQLITE_OK) {
        code = Failure();
        // SQLite only sees the folder missing; why it could not be made is the reason to report.
        if (made && (m_SystemError == 0 || m_SystemError == ENOENT)) m_SystemError = made.value();
        Close();
        return false;
    }
    sqlite3_busy_timeout(m_Db, 1000);
    // WAL keeps the file whole through crashes and power loss. NORMAL syncs at checkpoints, not per
    // call: a killed app keeps every committed call, a power cut may lose the last few, and the main
    // thread does not wait for the flash on every event.
    if (!Exec("PRAGMA journal_mode=WAL") || !Exec("PRAGMA synchronous=NORMAL") || !Exec(kSchema)) {
        code = Failure();
        Close();
        return false;
    }
    Statement total(m_Db, "SELECT COALESCE(SUM(bytes), 0), COUNT(*), COALESCE(MAX(id), 0) FROM events WHERE id > ?");
    if (total) sqlite3_bind_int64(total.get(), 1, m_Delivered);
    if (!total || sqlite3_step(total.get()) != SQLITE_ROW) {
        code = Failure();
        Close();
        return false;
    }
    m_Bytes = static_cast<size_t>(sqlite3_column_int64(total.get(), 0));
    m_Count = static_cast<size_t>(sqlite3_column_int64(total.get(), 1));
    m_LastId = std::max<int64_t>(m_LastId, sqlite3_column_int64(total.get(), 2));
    Statement highest(m_Db, kHighestId);
    if (highest && sqlite3_step(highest.get()) == SQLITE_ROW)
        m_LastId = std::max<int64_t>(m_LastId, sqlite3_column_int64(highest.get(), 0));
    return true;
}

bool SqliteEventQueue::Open() {
    int code = SQLITE_OK;
    if (TryOpen(code)) return true;
    // Only damage earns a second attempt, on the fresh file that takes the old one's place; for
    // other failures the file stays where it is.
    if (IsDamage(code) && SetAside(code) && TryOpen(code)) return true;
    Report("cannot be opened", code);
    return false;
}

bool SqliteEventQueue::SetAside(int code) {
    // The connection is closed before its file is moved, so nothing keeps writing to the file set
    // aside.
    Close();
    std::string error;
    std::optional<std::string> aside = runtime::AtomicFile::MoveAside(m_Path, ".damaged", error);
    if (!aside) {
        Report(std::string("is damaged (") + sqlite3_errstr(code) + ") and could not be set aside: " + error, code);
        return false;
    }
    // The write-ahead log belongs to the file set aside; the shared-memory index is rebuilt.
    runtime::IStorage& storage = runtime::Storage::Current();
    if (storage.Exists(m_Path + "-wal") == 0) storage.Rename(m_Path + "-wal", *aside + "-wal");
    storage.Unlink(m_Path + "-shm");
    // The delivered mark named calls of the old file.
    m_Delivered = 0;
    m_Settled.clear();
    runtime::Log::Error("analytics queue " + m_Path + " is damaged (" + sqlite3_errstr(code) + "); it was moved to " +
                        *aside + " and a new queue started");
    return true;
}

void SqliteEventQueue::Close() {
    // The _v2 form also closes while a statement of the failed write is still alive: the connection
    // then goes when that statement is finalised, instead of staying open for good.
    if (m_Db != nullptr) sqlite3_close_v2(m_Db);
    m_Db = nullptr;
}

// The low byte of an extended code is the primary one: SQLITE_IOERR_WRITE is 778, and 778 & 0xff
// is 10, SQLITE_IOERR. Call it before another statement runs or the connection closes, as both
// lose the code.
int SqliteEventQueue::Failure() {
    m_SystemError = m_Db != nullptr ? sqlite3_system_errno(m_Db) : 0;
    return m_Db != nullptr ? sqlite3_extended_errcode(m_Db) & 0xff : SQLITE_CANTOPEN;
}

void SqliteEventQueue::Report(const std::string& what, int code) {
    if (m_Reported) return;
    m_Reported = true;
    int system = m_SystemError;
    // SQLite opens a file it may not write read-only without a word: the file's own answer is
    // the reason then.
    if (code == SQLITE_READONLY && !runtime::FolderFaults::FolderWide(system) && ::access(m_Path.c_str(), W_OK) != 0)
        system = errno;
    // A folder that refuses every file is one line for all the stores and saves in it.
    if (!IsDamage(code) && runtime::FolderFaults::FolderWide(system)) {
        runtime::FolderFaults::Report(std::filesystem::path(m_Path).parent_path().string(), system);
        return;
    }
    runtime::Log::Error("analytics queue " + m_Path + " " + what + (IsDamage(code) ? "" : std::string(" (") + sqlite3_errstr(code) + ")") +
                        "; its calls are held in memory, within the queue's bounds, until it can be written");
}

bool SqliteEventQueue::Exec(const char* sql) {
    return sqlite3_exec(m_Db, sql, nullptr, nullptr, nullptr) == SQLITE_OK;
}

bool SqliteEventQueue::Store() {
    if (m_Db == nullptr && !Open()) return false;
    if (HeldCount() == 0 && m_Delivered == 0 && m_HeldSettled.empty()) return true;
    for (int attempt = 0; attempt < 2; ++attempt) {
        const size_t bytes = m_Bytes;
        const size_t count = m_Count;
        bool ok = Exec("BEGIN IMMEDIATE");
        if (ok && (!m_Settled.empty() || !m_HeldSettled.empty())) ok = WriteHistory();
        if (ok && m_Delivered > 0) {
            Statement drop(m_Db, "DELETE FROM events WHERE id <= ?");
            ok = static_cast<bool>(drop);
            if (ok) {
                sqlite3_bind_int64(drop.get(), 1, m_Delivered);
                ok = sqlite3_step(drop.get()) == SQLITE_DONE;
            }
        }
        // Held calls keep the ids they were handed out with (a batch on its way names them), unless
        // the file already holds such an id; then the file numbers them on, as before.
        Statement highest(m_Db, kHighestId);
        ok = ok && static_cast<bool>(highest) && sqlite3_step(highest.get()) == SQLITE_ROW;
        const int64_t top = ok ? sqlite3_column_int64(highest.get(), 0) : 0;
        const bool keepIds = m_Held && !m_Held->Events().empty() && m_Held->Events().front().id > top;
        Statement insert(m_Db, "INSERT INTO events(id, time, session, call, payload, bytes) VALUES(?, ?, ?, ?, ?, ?)");
        ok = ok && static_cast<bool>(insert);
        if (ok && m_Held) {
            for (const QueuedEvent& event : m_Held->Events()) {
                size_t size = QueueBytes(event);
                sqlite3_reset(insert.get());
                if (keepIds)
                    sqlite3_bind_int64(insert.get(), 1, event.id);
                else
                    sqlite3_bind_null(insert.get(), 1);
                sqlite3_bind_double(insert.get(), 2, event.time);
                insert.Text(3, event.session);
                insert.Text(4, event.call);
                insert.Text(5, event.payload);
                sqlite3_bind_int64(insert.get(), 6, static_cast<sqlite3_int64>(size));
                if (sqlite3_step(insert.get()) != SQLITE_DONE) {
                    ok = false;
                    break;
                }
                m_Bytes += size;
                ++m_Count;
            }
        }
        if (ok) Trim();
        if (ok && Exec("COMMIT")) {
            m_LastId = std::max<int64_t>(m_LastId, sqlite3_last_insert_rowid(m_Db));
            m_Held.reset();
            m_Delivered = 0;
            m_Settled.clear();
            m_HeldSettled.clear();
            if (m_Reported) runtime::Log::Info("analytics queue " + m_Path + " is written again");
            m_Reported = false;
            return true;
        }
        int code = Failure();
        Exec("ROLLBACK");
        m_Bytes = bytes;
        m_Count = count;
        if (IsDamage(code) && attempt == 0 && SetAside(code) && TryOpen(code)) continue;
        Report("cannot be written", code);
        if (!KeepsConnection(code)) Close();
        return false;
    }
    return false;
}

void SqliteEventQueue::Push(QueuedEvent event) {
    // Held calls are numbered on from the file: with last id 7 the first one gets 8. Every call
    // passes through here, so one that cannot be written is already in memory.
    if (!m_Held) m_Held = std::make_unique<MemoryEventQueue>(m_Limits, m_LastId + 1);
    m_Held->Push(std::move(event));
    if (!m_Deferred) Store();
}

// Applies both bounds by dropping the oldest rows; a bound of 0 is off. Needs Store's open
// transaction, so that a rollback also undoes these deletes.
void SqliteEventQueue::Trim() {
    if (m_Limits.maxEvents > 0 && m_Count > m_Limits.maxEvents) {
        // With 1003 calls and a bound of 1000, the 3 oldest go.
        auto excess = static_cast<sqlite3_int64>(m_Count - m_Limits.maxEvents);
        // The sizes of the doomed rows must be summed before they are deleted.
        Statement dropped(
            m_Db, "SELECT COALESCE(SUM(bytes), 0) FROM (SELECT bytes FROM events ORDER BY id LIMIT ?)");
        Statement drop(m_Db, "DELETE FROM events WHERE id IN (SELECT id FROM events ORDER BY id LIMIT ?)");
        if (dropped && drop) {
            sqlite3_bind_int64(dropped.get(), 1, excess);
            if (sqlite3_step(dropped.get()) == SQLITE_ROW)
                m_Bytes -= static_cast<size_t>(sqlite3_column_int64(dropped.get(), 0));
            sqlite3_bind_int64(drop.get(), 1, excess);
            if (sqlite3_step(drop.get()) == SQLITE_DONE)
                m_Count -= static_cast<size_t>(sqlite3_changes(m_Db));
        }
    }
    if (m_Limits.maxBytes == 0) return;
    // Oldest first until the rest fits.
    Statement oldest(m_Db, "SELECT id, bytes FROM events ORDER BY id LIMIT 1");
    Statement drop(m_Db, "DELETE FROM events WHERE id = ?");
    // With three calls of 400 bytes and a bound of 1000, the first pass brings 1200 down to 800
    // and the loop ends.
    while (oldest && drop && m_Bytes > m_Limits.maxBytes) {
        // The reset makes the query run again and find the row that is oldest after the last
        // delete.
        sqlite3_reset(oldest.get());
        if (sqlite3_step(oldest.get()) != SQLITE_ROW) break;
        sqlite3_int64 id = sqlite3_column_int64(oldest.get(), 0);
        auto bytes = static_cast<size_t>(sqlite3_column_int64(oldest.get(), 1));
        sqlite3_reset(drop.get());
        sqlite3_bind_int64(drop.get(), 1, id);
        if (sqlite3_step(drop.get()) != SQLITE_DONE) break;
        // The sizes are unsigned, so a plain subtraction could wrap to a huge total; it stops at 0
        // instead.
        m_Bytes = bytes > m_Bytes ? 0 : m_Bytes - bytes;
        --m_Count;
    }
}

std::vector<QueuedEvent> SqliteEventQueue::Peek(size_t max) const {
    // Rows up to the delivered mark are passed over, even if the file still has them. With max 10
    // and 7 rows in the file, the held queue is asked for the other 3.
    std::vector<QueuedEvent> out = m_Db != nullptr ? ReadEvents(m_Db, max, m_Delivered) : std::vector<QueuedEvent>{};
    if (m_Held && out.size() < max)
        for (QueuedEvent& event : m_Held->Peek(max - out.size())) out.push_back(std::move(event));
    return out;
}

// Drops calls from both places. An id at or below the mark has already been handled, and with a
// mark of 4 and id 6 only rows 5 and 6 are subtracted from the counters.
void SqliteEventQueue::RemoveThrough(int64_t id) {
    if (m_Held) m_Held->RemoveThrough(id);
    if (m_Db == nullptr || id <= m_Delivered) return;
    Statement removed(m_Db, "SELECT COALESCE(SUM(bytes), 0), COUNT(*) FROM events WHERE id > ? AND id <= ?");
    if (!removed) return;
    sqlite3_bind_int64(removed.get(), 1, m_Delivered);
    sqlite3_bind_int64(removed.get(), 2, id);
    if (sqlite3_step(removed.get()) != SQLITE_ROW) return;
    auto bytes = static_cast<size_t>(sqlite3_column_int64(removed.get(), 0));
    auto count = static_cast<size_t>(sqlite3_column_int64(removed.get(), 1));
    // Without matching rows there is nothing to delete, so no write is started.
    if (count == 0) return;
    m_Bytes = bytes > m_Bytes ? 0 : m_Bytes - bytes;
    m_Count -= std::min(m_Count, count);
    // Delivered calls never go out twice: when the file cannot drop them now, they are marked and
    // dropped with the next write.
    m_Delivered = id;
    Store();
}

void SqliteEventQueue::Settle(const Settlement& settlement) {
    if (m_Db != nullptr && settlement.through > m_Delivered) m_Settled.push_back(settlement);
    // Calls still held in memory leave without ever reaching the file: their history goes with them.
    if (m_Held)
        for (const QueuedEvent& event : m_Held->Events()) {
            if (event.id > settlement.through) break;
            SettledEvent settled{event, settlement.Of(event.id), 0.0, settlement.reason};
            for (const SettledCall& call : settlement.exceptions)
                if (call.id == event.id) settled.reason = call.reason;
            m_HeldSettled.push_back(std::move(settled));
        }
    if (m_HeldSettled.size() > kHistory)
        m_HeldSettled.erase(m_HeldSettled.begin(),
                            m_HeldSettled.begin() + static_cast<long>(m_HeldSettled.size() - kHistory));
    RemoveThrough(settlement.through);
    if (!m_HeldSettled.empty() && !m_Deferred) Store();
}

bool SqliteEventQueue::WriteHistory() {
    if (!Exec(kHistorySchema)) return false;
    if (!HasColumn(m_Db, "history", "reason") &&
        !Exec("ALTER TABLE history ADD COLUMN reason TEXT NOT NULL DEFAULT ''"))
        return false;
    Statement copy(m_Db,
                   "INSERT OR IGNORE INTO history(id, time, session, call, payload, outcome, settled, reason) "
                   "SELECT id, time, session, call, payload, ?, ?, ? FROM events WHERE id <= ?");
    Statement mark(m_Db, "UPDATE history SET outcome = ?, reason = ? WHERE id = ?");
    Statement held(m_Db,
                   "INSERT OR IGNORE INTO history(id, time, session, call, payload, outcome, settled, reason) "
                   "VALUES(?, ?, ?, ?, ?, ?, ?, ?)");
    if (!copy || !mark || !held) return false;
    const double now = std::chrono::duration<double>(std::chrono::system_clock::now().time_since_epoch()).count();
    for (const Settlement& settlement : m_Settled) {
        sqlite3_reset(copy.get());
        copy.Text(1, OutcomeName(settlement.outcome));
        sqlite3_bind_double(copy.get(), 2, now);
        copy.Text(3, settlement.reason);
        sqlite3_bind_int64(copy.get(), 4, settlement.through);
        if (sqlite3_step(copy.get()) != SQLITE_DONE) return false;
        for (const SettledCall& call : settlement.exceptions) {
            sqlite3_reset(mark.get());
            mark.Text(1, OutcomeName(call.outcome));
            mark.Text(2, call.reason);
            sqlite3_bind_int64(mark.get(), 3, call.id);
            if (sqlite3_step(mark.get()) != SQLITE_DONE) return false;
        }
    }
    for (const SettledEvent& settled : m_HeldSettled) {
        sqlite3_reset(held.get());
        sqlite3_bind_int64(held.get(), 1, settled.event.id);
        sqlite3_bind_double(held.get(), 2, settled.event.time);
        held.Text(3, settled.event.session);
        held.Text(4, settled.event.call);
        held.Text(5, settled.event.payload);
        held.Text(6, OutcomeName(settled.outcome));
        sqlite3_bind_double(held.get(), 7, now);
        held.Text(8, settled.reason);
        if (sqlite3_step(held.get()) != SQLITE_DONE) return false;
    }
    Statement trim(m_Db, "DELETE FROM history WHERE id <= (SELECT id FROM history ORDER BY id DESC LIMIT 1 OFFSET ?)");
    if (!trim) return false;
    sqlite3_bind_int64(trim.get(), 1, static_cast<sqlite3_int64>(kHistory));
    return sqlite3_step(trim.get()) == SQLITE_DONE;
}

size_t SqliteEventQueue::Count() const {
    // While the file is closed its rows are left out, as Peek cannot return them either.
    return (m_Db != nullptr ? m_Count : 0) + HeldCount();
}

std::vector<SettledEvent> SqliteEventQueue::ReadHistory(const std::string& path, std::string& error) {
    error.clear();
    std::vector<SettledEvent> out;
    std::error_code ignored;
    if (!std::filesystem::is_regular_file(path, ignored)) return out;
    sqlite3* db = OpenForReading(path, error);
    if (db == nullptr) return out;
    out = HistoryRows(db, error);
    sqlite3_close(db);
    return out;
}

std::vector<QueuedEvent> SqliteEventQueue::ReadFile(const std::string& path, std::string& error) {
    error.clear();
    std::error_code ignored;
    if (!std::filesystem::exists(path, ignored)) return {};
    if (!std::filesystem::is_regular_file(path, ignored)) {
        error = "not a file";
        return {};
    }
    std::vector<QueuedEvent> out;
    sqlite3* db = OpenForReading(path, error);
    if (db != nullptr && HasEventsTable(db, error)) out = ReadEvents(db, 0, 0, &error);
    sqlite3_close(db);
    return out;
}

}  // namespace apps::clients
