#pragma once

#include <vector>

#include "engine/di/LiveRef.h"

namespace Engine::DI {

// The process-wide list of entries registered under the key type T.
template <class T>
class ObjectsPovider {
public:
    // The list, made empty on first use and kept for the rest of the process.
    static std::vector<LiveRef<T>>& Values() {
        static std::vector<LiveRef<T>> s_Values;
        return s_Values;
    }
};

}  // namespace Engine::DI
