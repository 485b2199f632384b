/*
 * SQLite's file calls pass through here to the system's default layer, except that opening a main
 * database and writing can return a code set by a test instead. Name copies the default layer's
 * table, replaces the entries that deal with files and paths, and registers the copy. Open then
 * gives each file s_Methods, whose functions find the real file through the wrapper. Fault codes
 * and the sync count are shared by all files of the layer, so a new write fault also hits files
 * already open.
 */
#include "tests/apps/clients/FaultyVfs.h"

#include <sqlite3.h>

namespace apps_test {
namespace {

int s_FailOpen = 0;
int s_FailWrite = 0;
int s_Syncs = 0;
// Null until Name has run, which makes it the mark for registering once; Open and the path
// functions depend on it.
sqlite3_vfs* s_Real = nullptr;
// SQLite keeps a pointer to this after registration, so it has to live as long as the process.
sqlite3_vfs s_Vfs;

// base must stay first: SQLite passes a pointer to it, and Real casts that back to the wrapper.
struct FaultyFile {
    sqlite3_file base;
    sqlite3_file* real;
};

sqlite3_file* Real(sqlite3_file* file) { return reinterpret_cast<FaultyFile*>(file)->real; }
const sqlite3_io_methods& Methods(sqlite3_file* file) { return *Real(file)->pMethods; }

int Close(sqlite3_file* f) { return Methods(f).xClose(Real(f)); }
int Read(sqlite3_file* f, void* data, int amount, sqlite3_int64 offset) {
    return Methods(f).xRead(Real(f), data, amount, offset);
}
int Write(sqlite3_file* f, const void* data, int amount, sqlite3_int64 offset) {
    if (s_FailWrite != 0) return s_FailWrite;
    return Methods(f).xWrite(Real(f), data, amount, offset);
}
int Truncate(sqlite3_file* f, sqlite3_int64 size) { return Methods(f).xTruncate(Real(f), size); }
int Sync(sqlite3_file* f, int flags) {
    // Counted before forwarding, so a sync that fails counts too. Nothing resets the number, so
    // compare readings taken before and after.
    ++s_Syncs;
    return Methods(f).xSync(Real(f), flags);
}
int FileSize(sqlite3_file* f, sqlite3_int64* size) { return Methods(f).xFileSize(Real(f), size); }
int Lock(sqlite3_file* f, int level) { return Methods(f).xLock(Real(f), level); }
int Unlock(sqlite3_file* f, int level) { return Methods(f).xUnlock(Real(f), level); }
int CheckReservedLock(sqlite3_file* f, int* out) { return Methods(f).xCheckReservedLock(Real(f), out); }
int FileControl(sqlite3_file* f, int op, void* arg) { return Methods(f).xFileControl(Real(f), op, arg); }
int SectorSize(sqlite3_file* f) { return Methods(f).xSectorSize(Real(f)); }
int DeviceCharacteristics(sqlite3_file* f) { return Methods(f).xDeviceCharacteristics(Real(f)); }
int ShmMap(sqlite3_file* f, int page, int size, int extend, void volatile** out) {
    return Methods(f).xShmMap(Real(f), page, size, extend, out);
}
int ShmLock(sqlite3_file* f, int offset, int n, int flags) { return Methods(f).xShmLock(Real(f), offset, n, flags); }
void ShmBarrier(sqlite3_file* f) { Methods(f).xShmBarrier(Real(f)); }
int ShmUnmap(sqlite3_file* f, int remove) { return Methods(f).xShmUnmap(Real(f), remove); }
int Fetch(sqlite3_file* f, sqlite3_int64 offset, int amount, void** out) {
    return Methods(f).xFetch(Real(f), offset, amount, out);
}
int Unfetch(sqlite3_file* f, sqlite3_int64 offset, void* page) { return Methods(f).xUnfetch(Real(f), offset, page); }

const sqlite3_io_methods s_Methods = {3,        Close,   Read,   Write,    Truncate,          Sync,
                                      FileSize, Lock,    Unlock, CheckReservedLock, FileControl, SectorSize,
                                      DeviceCharacteristics, ShmMap, ShmLock, ShmBarrier, ShmUnmap, Fetch, Unfetch};

int Open(sqlite3_vfs*, const char* name, sqlite3_file* file, int flags, int* outFlags) {
    // SQLite calls xClose even after a failed open if pMethods is set, so it is cleared before the
    // early return.
    file->pMethods = nullptr;
    // Journals and other side files still open, as they do not carry the main database flag.
    if (s_FailOpen != 0 && (flags & SQLITE_OPEN_MAIN_DB) != 0) return s_FailOpen;
    auto* faulty = reinterpret_cast<FaultyFile*>(file);
    // The real file sits right behind the wrapper in the same block: with 8-byte pointers the
    // wrapper takes 16 bytes, so it starts at offset 16.
    faulty->real = reinterpret_cast<sqlite3_file*>(faulty + 1);
    int result = s_Real->xOpen(s_Real, name, faulty->real, flags, outFlags);
    // A failed open may still leave methods set and then needs a close, so this follows pMethods
    // and not result.
    if (faulty->real->pMethods != nullptr) file->pMethods = &s_Methods;
    return result;
}
int Delete(sqlite3_vfs*, const char* name, int syncDir) { return s_Real->xDelete(s_Real, name, syncDir); }
int Access(sqlite3_vfs*, const char* name, int flags, int* out) { return s_Real->xAccess(s_Real, name, flags, out); }
int FullPathname(sqlite3_vfs*, const char* name, int size, char* out) {
    return s_Real->xFullPathname(s_Real, name, size, out);
}

}  // namespace

const char* FaultyVfs::Name() {
    if (s_Real == nullptr) {
        s_Real = sqlite3_vfs_find(nullptr);
        s_Vfs = *s_Real;
        s_Vfs.zName = kName;
        // SQLite allocates this many bytes per file, room for the wrapper and the real file that
        // Open places after it.
        s_Vfs.szOsFile = static_cast<int>(sizeof(FaultyFile)) + s_Real->szOsFile;
        s_Vfs.xOpen = Open;
        s_Vfs.xDelete = Delete;
        s_Vfs.xAccess = Access;
        s_Vfs.xFullPathname = FullPathname;
        s_Vfs.pNext = nullptr;
        // The 0 leaves the system's layer as the default, so a connection must name this one to
        // meet its faults.
        sqlite3_vfs_register(&s_Vfs, 0);
    }
    return kName;
}

void FaultyVfs::FailOpens(int code) { s_FailOpen = code; }

void FaultyVfs::FailWrites(int code) { s_FailWrite = code; }

void FaultyVfs::Heal() {
    s_FailOpen = 0;
    s_FailWrite = 0;
}

int FaultyVfs::Syncs() { return s_Syncs; }

}  // namespace apps_test
