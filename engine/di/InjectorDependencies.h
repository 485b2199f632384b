#pragma once

#include <memory>
#include <vector>

#include "engine/di/IDependency.h"
#include "engine/di/LiveRef.h"

namespace runtime {
class Object;
}

namespace Engine::DI {

// The dependencies of one scene, injected together and then woken (the composition root's list).
class InjectorDependencies {
public:
    using Entry = LiveRef<IDependency>;

    // An empty list.
    InjectorDependencies() = default;
    // Copies the dependencies in order (null entries included).
    explicit InjectorDependencies(const std::vector<std::shared_ptr<IDependency>>& dependencies);
    // Keeps the objects that are dependencies, in order; others and null slots are skipped.
    explicit InjectorDependencies(const std::vector<std::shared_ptr<runtime::Object>>& objects);
    // The same from a list that may be missing: a missing one fails with an argument-null exception.
    explicit InjectorDependencies(const std::vector<std::shared_ptr<IDependency>>* dependencies);
    explicit InjectorDependencies(const std::vector<std::shared_ptr<runtime::Object>>* objects);

    // Appends one dependency, without any check.
    void AddDependency(const std::shared_ptr<IDependency>& dependency);
    // Appends every dependency in order.
    void AddDependencies(const std::vector<std::shared_ptr<IDependency>>& dependencies);
    // Appends from a list that may be missing: a missing one fails with an argument-null exception.
    void AddDependencies(const std::vector<std::shared_ptr<IDependency>>* dependencies);

    // Calls Inject() on every live entry, first to last; an exception stops the walk.
    void InjectAll();
    // Calls the wake operation of every entry that implements IAwake, in list order.
    void WakeAll();

    // The entry at index; out-of-range exception outside 0 .. Count - 1.
    const Entry& operator[](int index) const;
    // Number of entries.
    int Count() const { return static_cast<int>(m_Dependencies.size()); }
    std::vector<Entry>::const_iterator begin() const { return m_Dependencies.begin(); }
    std::vector<Entry>::const_iterator end() const { return m_Dependencies.end(); }

private:
    std::vector<Entry> m_Dependencies;
};

}  // namespace Engine::DI
