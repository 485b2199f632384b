#pragma once

namespace apps_test {

// An SQLite file layer over the system's whose opens and writes fail while a test wants them
// to, as on a full or read-only disk. Registered under kName on first use.
class FaultyVfs {
public:
    static constexpr const char* kName = "faulty";

    // Registers the layer (once); returns kName.
    static const char* Name();
    // Makes every open of a database file fail with an SQLite result code (0: opens work).
    static void FailOpens(int code);
    // Makes every write fail with an SQLite result code (0: writes work).
    static void FailWrites(int code);
    // Opens and writes work again.
    static void Heal();
    // Flushes to disk asked of this layer so far.
    static int Syncs();
};

}  // namespace apps_test
