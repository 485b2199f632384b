#include "apps/clients/SqliteEventQueue.h"

#include <sqlite3.h>

#include <algorithm>
#include <filesystem>

#include "apps/clients/QueueBytes.h"
#include "runtime/log/Log.h"

namespace apps::clients {

namespace {
constexpr const char* kSchema =
    "CREATE TABLE IF NOT EXISTS events("
    "id INTEGER PRIMARY KEY AUTOINCREMENT, time REAL NOT NULL, session TEXT NOT NULL, "
    "call TEXT NOT NULL, payload TEXT NOT NULL, bytes INTEGER NOT NULL)";

// A prepared statement that finalises itself.
class Statement {
public:
    Statement(sqlite3* db, const char* sql) {
        if (db != nullptr && sqlite3_prepare_v2(db, sql, -1, &m_Stmt, nullptr) != SQLITE_OK) m_Stmt = nullptr;
    }
    ~Statement() { sqlite3_finalize(m_Stmt); }
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;
    explicit operator bool() const { return m_Stmt != nullptr; }
    sqlite3_stmt* get() const { return m_Stmt; }
    void Text(int index, const std::string& text) {
        sqlite3_bind_text(m_Stmt, index, text.data(), static_cast<int>(text.size()), SQLITE_TRANSIENT);
    }
    std::string ColumnText(int column) const {
        const unsigned char* text = sqlite3_column_text(m_Stmt, column);
        int size = sqlite3_column_bytes(m_Stmt, column);
        return text ? std::string(reinterpret_cast<const char*>(text), static_cast<size_t>(size))
                    : std::string();
    }

private:
    sqlite3_stmt* m_Stmt = nullptr;
};

// The oldest calls first, at most max (0: all). A failed read says why in error, when given.
std::vector<QueuedEvent> ReadEvents(sqlite3* db, size_t max, std::string* error = nullptr) {
    std::vector<QueuedEvent> out;
    Statement select(db, "SELECT id, time, session, call, payload FROM events ORDER BY id LIMIT ?");
    if (!select) {
        if (error != nullptr && db != nullptr) *error = sqlite3_errmsg(db);
        return out;
    }
    sqlite3_bind_int64(select.get(), 1, max > 0 ? static_cast<sqlite3_int64>(max) : -1);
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
}  // namespace

SqliteEventQueue::SqliteEventQueue(std::string path, StoreLimits limits)
    : m_Path(std::move(path)), m_Limits(limits) {
    if (Open()) return;
    // An unreadable file (damaged, or not a database) is set aside rather than blocking the queue.
    std::error_code ignored;
    if (std::filesystem::exists(m_Path, ignored)) {
        std::filesystem::rename(m_Path, m_Path + ".damaged", ignored);
        std::filesystem::remove(m_Path + "-wal", ignored);
        std::filesystem::remove(m_Path + "-shm", ignored);
        if (Open()) {
            runtime::Log::Error("analytics queue " + m_Path + " could not be read; set aside as .damaged");
            return;
        }
    }
    Fail("cannot open");
}

SqliteEventQueue::~SqliteEventQueue() {
    if (m_Db != nullptr) sqlite3_close(m_Db);
}

bool SqliteEventQueue::Open() {
    std::error_code ignored;
    std::filesystem::create_directories(std::filesystem::path(m_Path).parent_path(), ignored);
    if (sqlite3_open_v2(m_Path.c_str(), &m_Db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr) !=
        SQLITE_OK) {
        sqlite3_close(m_Db);
        m_Db = nullptr;
        return false;
    }
    sqlite3_busy_timeout(m_Db, 1000);
    // WAL keeps the file whole through crashes and power loss. NORMAL syncs at checkpoints, not per
    // call: a killed app keeps every committed call, a power cut may lose the last few, and the main
    // thread does not wait for the flash on every event.
    if (!Exec("PRAGMA journal_mode=WAL") || !Exec("PRAGMA synchronous=NORMAL") || !Exec(kSchema)) {
        sqlite3_close(m_Db);
        m_Db = nullptr;
        return false;
    }
    Statement total(m_Db, "SELECT COALESCE(SUM(bytes), 0), COUNT(*) FROM events");
    if (!total || sqlite3_step(total.get()) != SQLITE_ROW) {
        sqlite3_close(m_Db);
        m_Db = nullptr;
        return false;
    }
    m_Bytes = static_cast<size_t>(sqlite3_column_int64(total.get(), 0));
    m_Count = static_cast<size_t>(sqlite3_column_int64(total.get(), 1));
    return true;
}

bool SqliteEventQueue::Exec(const char* sql) {
    return sqlite3_exec(m_Db, sql, nullptr, nullptr, nullptr) == SQLITE_OK;
}

void SqliteEventQueue::Fail(const std::string& what) {
    if (m_Db != nullptr) sqlite3_close(m_Db);
    m_Db = nullptr;
    runtime::Log::Error("analytics queue " + m_Path + ": " + what + "; its calls are no longer kept");
}

void SqliteEventQueue::Push(QueuedEvent event) {
    if (m_Db == nullptr) return;
    if (!Exec("BEGIN IMMEDIATE")) return Fail("cannot write");
    Statement insert(m_Db, "INSERT INTO events(time, session, call, payload, bytes) VALUES(?, ?, ?, ?, ?)");
    size_t bytes = QueueBytes(event);
    bool ok = static_cast<bool>(insert);
    if (ok) {
        sqlite3_bind_double(insert.get(), 1, event.time);
        insert.Text(2, event.session);
        insert.Text(3, event.call);
        insert.Text(4, event.payload);
        sqlite3_bind_int64(insert.get(), 5, static_cast<sqlite3_int64>(bytes));
        ok = sqlite3_step(insert.get()) == SQLITE_DONE;
    }
    if (!ok) {
        Exec("ROLLBACK");
        return Fail("cannot write");
    }
    m_Bytes += bytes;
    ++m_Count;
    Trim();
    if (!Exec("COMMIT")) {
        Exec("ROLLBACK");
        Fail("cannot commit");
    }
}

void SqliteEventQueue::Trim() {
    if (m_Limits.maxEvents > 0 && m_Count > m_Limits.maxEvents) {
        auto excess = static_cast<sqlite3_int64>(m_Count - m_Limits.maxEvents);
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
    while (oldest && drop && m_Bytes > m_Limits.maxBytes) {
        sqlite3_reset(oldest.get());
        if (sqlite3_step(oldest.get()) != SQLITE_ROW) break;
        sqlite3_int64 id = sqlite3_column_int64(oldest.get(), 0);
        auto bytes = static_cast<size_t>(sqlite3_column_int64(oldest.get(), 1));
        sqlite3_reset(drop.get());
        sqlite3_bind_int64(drop.get(), 1, id);
        if (sqlite3_step(drop.get()) != SQLITE_DONE) break;
        m_Bytes = bytes > m_Bytes ? 0 : m_Bytes - bytes;
        --m_Count;
    }
}

std::vector<QueuedEvent> SqliteEventQueue::Peek(size_t max) const {
    return ReadEvents(m_Db, max);
}

void SqliteEventQueue::RemoveThrough(int64_t id) {
    if (m_Db == nullptr) return;
    Statement removed(m_Db, "SELECT COALESCE(SUM(bytes), 0) FROM events WHERE id <= ?");
    Statement drop(m_Db, "DELETE FROM events WHERE id <= ?");
    if (!removed || !drop) return;
    sqlite3_bind_int64(removed.get(), 1, id);
    size_t bytes = sqlite3_step(removed.get()) == SQLITE_ROW
                       ? static_cast<size_t>(sqlite3_column_int64(removed.get(), 0))
                       : 0;
    sqlite3_bind_int64(drop.get(), 1, id);
    if (sqlite3_step(drop.get()) != SQLITE_DONE) return;
    m_Bytes = bytes > m_Bytes ? 0 : m_Bytes - bytes;
    m_Count -= std::min(m_Count, static_cast<size_t>(sqlite3_changes(m_Db)));
}

size_t SqliteEventQueue::Count() const {
    return m_Db != nullptr ? m_Count : 0;
}

std::vector<QueuedEvent> SqliteEventQueue::ReadFile(const std::string& path, std::string& error) {
    error.clear();
    std::error_code ignored;
    if (!std::filesystem::exists(path, ignored)) return {};
    if (!std::filesystem::is_regular_file(path, ignored)) {
        error = "not a file";
        return {};
    }
    sqlite3* db = nullptr;
    std::vector<QueuedEvent> out;
    if (sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK)
        error = db != nullptr ? sqlite3_errmsg(db) : "out of memory";
    else if (HasEventsTable(db, error))
        out = ReadEvents(db, 0, &error);
    sqlite3_close(db);
    return out;
}

}  // namespace apps::clients
