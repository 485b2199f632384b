#pragma once

#include <string>

#include "apps/clients/IEventQueue.h"

struct sqlite3;

namespace apps::clients {

// A bounded queue in an SQLite file (write-ahead log), so that queued calls survive restarts and
// crashes. A file that cannot be used is set aside and started afresh; when
// even that fails the queue keeps nothing and says so once in the log.
class SqliteEventQueue : public IEventQueue {
public:
    SqliteEventQueue(std::string path, StoreLimits limits);
    ~SqliteEventQueue() override;
    SqliteEventQueue(const SqliteEventQueue&) = delete;
    SqliteEventQueue& operator=(const SqliteEventQueue&) = delete;

    void Push(QueuedEvent event) override;
    std::vector<QueuedEvent> Peek(size_t max) const override;
    void RemoveThrough(int64_t id) override;
    size_t Count() const override;
    // True when the file is open and usable.
    bool IsOpen() const { return m_Db != nullptr; }

    // Every call in a queue file, oldest first, without changing it (missing file: none). A file
    // that cannot be read gives SQLite's reason in error (empty otherwise).
    static std::vector<QueuedEvent> ReadFile(const std::string& path, std::string& error);

private:
    bool Open();
    void Fail(const std::string& what);
    bool Exec(const char* sql);
    void Trim();

    std::string m_Path;
    StoreLimits m_Limits;
    sqlite3* m_Db = nullptr;
    // Kept in step with the table so that bounding costs no scan per call.
    size_t m_Bytes = 0;
    size_t m_Count = 0;
};

}  // namespace apps::clients
