#pragma once

#include <memory>
#include <type_traits>
#include <vector>

#include "engine/di/ObjectsPovider.h"
#include "engine/exceptions/ArgumentNullException.h"
#include "engine/exceptions/NullReferenceException.h"

namespace Engine::DI {

// The process-wide registry of services keyed by the type named at the call.
class DIContainer {
public:
    // Makes value the only entry under T; a missing value is refused and the list is unchanged.
    template <class T>
    static void RegisterAsSingle(const std::type_identity_t<std::shared_ptr<T>>& value) {
        if (!value) throw Exceptions::NullReferenceException("eventObject has a null value!...");
        auto& values = ObjectsPovider<T>::Values();
        values.clear();
        values.emplace_back(value);
    }
    // Appends value under T, without any check (a null entry is later skipped as not live).
    template <class T>
    static void Register(const std::type_identity_t<std::shared_ptr<T>>& value) {
        ObjectsPovider<T>::Values().emplace_back(value);
    }
    // Appends every element of the collection under T, in order.
    template <class T, class Range>
    static void RegisterRange(const Range& collection) {
        auto& values = ObjectsPovider<T>::Values();
        for (const auto& element : collection) values.emplace_back(std::shared_ptr<T>(element));
    }
    // The same from a collection that may be missing: a missing one fails with an argument-null
    // exception and the list is unchanged.
    template <class T, class Range>
    static void RegisterRange(const Range* collection) {
        if (collection == nullptr) throw Exceptions::ArgumentNullException();
        RegisterRange<T>(*collection);
    }
    // The newest live entry under T, or null.
    template <class T>
    static std::shared_ptr<T> AsSingle() {
        auto& values = ObjectsPovider<T>::Values();
        for (size_t i = values.size(); i-- > 0;)
            if (auto live = values[i].Lock()) return live;
        return nullptr;
    }
    // The newest live entry under TSource that is also a TResult, or null.
    template <class TSource, class TResult>
    static std::shared_ptr<TResult> AsSingle() {
        auto& values = ObjectsPovider<TSource>::Values();
        for (size_t i = values.size(); i-- > 0;)
            if (auto typed = std::dynamic_pointer_cast<TResult>(values[i].Lock())) return typed;
        return nullptr;
    }
    // The registry's own list under T (not a copy; may hold entries that are not live).
    template <class T>
    static std::vector<LiveRef<T>>& Collect() {
        return ObjectsPovider<T>::Values();
    }
    // A snapshot of the list under T, entries that are not live included.
    template <class T>
    static std::vector<LiveRef<T>> ToArray() {
        return ObjectsPovider<T>::Values();
    }
    // Empties the list under T.
    template <class T>
    static void Clear() {
        ObjectsPovider<T>::Values().clear();
    }
};

}  // namespace Engine::DI
