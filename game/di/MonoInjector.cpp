#include "game/di/MonoInjector.h"

#include "engine/di/InjectorDependencies.h"
#include "game/level/LevelGroupsManager.h"
#include "game/level/LevelsData.h"
#include "runtime/assets/FieldVisitor.h"

namespace Main::DI {

namespace {
template <class T>
void Append(Engine::DI::InjectorDependencies& dependencies, const std::vector<std::shared_ptr<T>>& list) {
    for (const auto& entry : list) dependencies.AddDependency(entry);
}
}  // namespace

void MonoInjector::Awake() {
    std::vector<std::shared_ptr<runtime::Object>> objects;
    objects.reserve(m_Dependencies.size());
    for (const auto& reference : m_Dependencies) objects.push_back(reference.Lock());
    Engine::DI::InjectorDependencies dependencies(objects);
    Append(dependencies, m_LevelsData);
    Append(dependencies, m_LevelGroupsManager);
    dependencies.InjectAll();
    dependencies.WakeAll();
}

void MonoInjector::VisitFields(runtime::FieldVisitor& v) {
    Component::VisitFields(v);
    v.Visit("m_LevelsData", m_LevelsData);
    v.Visit("m_LevelGroupsManager", m_LevelGroupsManager);
    v.Visit("m_Dependencies", m_Dependencies);
}

}  // namespace Main::DI
