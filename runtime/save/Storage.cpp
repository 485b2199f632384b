/*
 * Keeps one process-wide storage in a function-local static, built on first use. A reference from
 * Current must not be held across a call to Use, which can free the old storage.
 */
#include "runtime/save/Storage.h"

#include "runtime/save/PosixStorage.h"

namespace runtime {

namespace {
std::shared_ptr<IStorage>& Slot() {
    static std::shared_ptr<IStorage> s_Storage = std::make_shared<PosixStorage>();
    return s_Storage;
}
}  // namespace

IStorage& Storage::Current() { return *Slot(); }

void Storage::Use(std::shared_ptr<IStorage> storage) {
    Slot() = storage ? std::move(storage) : std::make_shared<PosixStorage>();
}

}  // namespace runtime
