#pragma once

#include <memory>
#include <string>

#include "apps/clients/IEventQueue.h"
#include "apps/clients/MemoryEventQueue.h"

struct sqlite3;

namespace apps::clients {

// A bounded queue in an SQLite file (write-ahead log), so that queued calls survive restarts and
// crashes. Only a file SQLite reports as damaged (not a database, corrupt) is set aside, under a
// name that never replaces an earlier one, and started afresh. When the file cannot be opened or
// written (full or read-only storage, a file in the way) the calls are held in memory, within the
// queue's bounds, and written at the next call that finds the file usable; the failure is logged
// once until it is over. Made during the application's start-up, the queue holds its calls in
// memory until the start-up is over (or the application pauses or ends), so that the first frame
// never waits for the disk.
class SqliteEventQueue : public IEventQueue {
public:
    // vfs names the SQLite file layer to use (empty: the system's).
    SqliteEventQueue(std::string path, StoreLimits limits, std::string vfs = "");
    // Writes the calls still held in memory, when it can.
    ~SqliteEventQueue() override;
    SqliteEventQueue(const SqliteEventQueue&) = delete;
    SqliteEventQueue& operator=(const SqliteEventQueue&) = delete;

    void Push(QueuedEvent event) override;
    std::vector<QueuedEvent> Peek(size_t max) const override;
    void RemoveThrough(int64_t id) override;
    // Removes the settled calls and keeps them, with their outcome, in the file's history of the
    // last calls that left it, in the same write.
    void Settle(const Settlement& settlement) override;
    size_t Count() const override;
    // Writes the calls held in memory and the write-ahead log into the file and syncs it; runs
    // when the application goes to the background.
    void Checkpoint();
    // True when the file is open and usable.
    bool IsOpen() const { return m_Db != nullptr; }
    // Calls held in memory because the file could not take them yet.
    size_t HeldCount() const { return m_Held ? m_Held->Count() : 0; }

    // Every call in a queue file, oldest first, without changing it (missing file: none). A file
    // that cannot be read gives SQLite's reason in error (empty otherwise).
    static std::vector<QueuedEvent> ReadFile(const std::string& path, std::string& error);
    // The history of a queue file (the last calls that left it), oldest first, read the same way.
    static std::vector<SettledEvent> ReadHistory(const std::string& path, std::string& error);
    // Most calls the history keeps.
    static constexpr size_t kHistory = 5000;

private:
    // Opens the file, setting a damaged one aside; false (logged once) when it cannot be used.
    bool Open();
    // One attempt; on failure code is SQLite's primary result code.
    bool TryOpen(int& code);
    // Moves the held calls, and the removal of delivered ones, into the file.
    bool Store();
    bool SetAside(int code);
    void Close();
    // SQLite's primary result code of the last failure; keeps the system's reason beside it.
    int Failure();
    void Report(const std::string& what, int code);
    bool Exec(const char* sql);
    void Trim();
    // Copies the pending settlements' calls into the history; inside Store's transaction.
    bool WriteHistory();

    std::string m_Path;
    std::string m_Vfs;
    StoreLimits m_Limits;
    sqlite3* m_Db = nullptr;
    // Kept in step with the table so that bounding costs no scan per call.
    size_t m_Bytes = 0;
    size_t m_Count = 0;
    // Calls the file has not taken yet; their ids follow every id in the file.
    std::unique_ptr<MemoryEventQueue> m_Held;
    int64_t m_LastId = 0;
    // Calls of the file up to this id were delivered; removing them from the file failed.
    int64_t m_Delivered = 0;
    // Settlements whose calls are not in the history yet.
    std::vector<Settlement> m_Settled;
    // Calls settled while still held in memory, not in the history yet.
    std::vector<SettledEvent> m_HeldSettled;
    bool m_Reported = false;
    int m_FlushToken = 0;
    int m_SystemError = 0;
    // Writes wait for the end of the start-up.
    bool m_Deferred = false;
    int m_AfterStartupToken = 0;
};

}  // namespace apps::clients
