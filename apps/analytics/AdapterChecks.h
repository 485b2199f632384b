#pragma once

#include <memory>

#include "apps/exceptions/NullReferenceException.h"

namespace apps {

// The record an adapter reads; an absent one fails as a null reference.
template <class T>
const T& RequireRecord(const std::shared_ptr<T>& record) {
    if (!record) throw NullReferenceException("Object reference not set to an instance of an object.");
    return *record;
}

}  // namespace apps
