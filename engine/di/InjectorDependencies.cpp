/*
 * Keeps an ordered list of dependencies and runs two passes over it: InjectAll, then WakeAll, so
 * that a woken object can find what the others registered. Nothing records that a pass has run, so
 * calling one again repeats its calls. The entries are LiveRef, which hold scene objects weakly
 * and other objects strongly.
 */
#include "engine/di/InjectorDependencies.h"

#include "engine/di/IAwake.h"
#include "engine/exceptions/ArgumentNullException.h"
#include "engine/exceptions/ArgumentOutOfRangeException.h"
#include "runtime/scene/Object.h"

namespace Engine::DI {

namespace {
constexpr const char* kNullDependencies = "The dependencies has a null value!.";
}

InjectorDependencies::InjectorDependencies(const std::vector<std::shared_ptr<IDependency>>& dependencies) {
    AddDependencies(dependencies);
}

InjectorDependencies::InjectorDependencies(const std::vector<std::shared_ptr<runtime::Object>>& objects) {
    // The cast gives null both for a null slot and for an object that is no IDependency, so
    // neither is added.
    for (const auto& object : objects)
        if (auto dependency = std::dynamic_pointer_cast<IDependency>(object))
            m_Dependencies.emplace_back(dependency);
}

InjectorDependencies::InjectorDependencies(const std::vector<std::shared_ptr<IDependency>>* dependencies) {
    if (dependencies == nullptr) throw Exceptions::ArgumentNullException(kNullDependencies);
    AddDependencies(*dependencies);
}

// The null test sits in the initializer because the delegated constructor needs a reference before
// any body runs.
InjectorDependencies::InjectorDependencies(const std::vector<std::shared_ptr<runtime::Object>>* objects)
    : InjectorDependencies(objects ? *objects : throw Exceptions::ArgumentNullException(kNullDependencies)) {}

void InjectorDependencies::AddDependency(const std::shared_ptr<IDependency>& dependency) {
    m_Dependencies.emplace_back(dependency);
}

// Null elements are kept as entries, so they count in Count() and in the indexes; both passes skip
// them.
void InjectorDependencies::AddDependencies(const std::vector<std::shared_ptr<IDependency>>& dependencies) {
    for (const auto& dependency : dependencies) m_Dependencies.emplace_back(dependency);
}

void InjectorDependencies::AddDependencies(const std::vector<std::shared_ptr<IDependency>>* dependencies) {
    if (dependencies == nullptr) throw Exceptions::ArgumentNullException();
    AddDependencies(*dependencies);
}

void InjectorDependencies::InjectAll() {
    // Lock keeps the object in memory during its own Inject. Inject must not append to this list,
    // since growth would invalidate the running loop.
    for (const auto& entry : m_Dependencies)
        if (auto dependency = entry.Lock()) dependency->Inject();
}

void InjectorDependencies::WakeAll() {
    // The wake pass tests the type only: an entry destroyed since its injection is still woken
    // while its memory exists.
    for (const auto& entry : m_Dependencies)
        if (auto* awake = dynamic_cast<IAwake*>(entry.GetPresent())) awake->Wake();
}

const InjectorDependencies::Entry& InjectorDependencies::operator[](int index) const {
    // Negative values are refused before the cast to size_t, which would turn -1 into a huge
    // index. With three entries, 0 to 2 pass and 3 throws.
    if (index < 0 || index >= Count()) throw Exceptions::ArgumentOutOfRangeException();
    return m_Dependencies[static_cast<size_t>(index)];
}

}  // namespace Engine::DI
