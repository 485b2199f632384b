#pragma once

#include <memory>

#include "runtime/save/IStorage.h"

namespace runtime {

// The storage every save goes through: the system's, unless a test put in another.
class Storage {
public:
    // The storage in use.
    static IStorage& Current();
    // Puts in another storage (nullptr: the system's again).
    static void Use(std::shared_ptr<IStorage> storage);
};

}  // namespace runtime
