/*
 * Collects the services and scene objects listed on one component into a single dependency set,
 * then registers and wakes them. VisitFields names the lists for the field visitor, and Awake
 * reads them. Awake adds the scene references first, then the service lists and a new camera
 * manager, and starts injecting only when the set is complete.
 */
#include "game/di/MonoInjector.h"

#include "engine/camera/VirtualCamerasManager.h"
#include "engine/di/InjectorDependencies.h"
#include "engine/money/MoneyManager.h"
#include "engine/senser/Senser.h"
#include "engine/store/Store.h"
#include "engine/upgrade/UpgradeObject.h"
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
    // One entry per reference, in the same order as m_Dependencies.
    for (const auto& reference : m_Dependencies) objects.push_back(reference.Lock());
    Engine::DI::InjectorDependencies dependencies(objects);
    Append(dependencies, m_Stores);
    Append(dependencies, m_Sensers);
    Append(dependencies, m_MoneyManager);
    Append(dependencies, m_LevelsData);
    Append(dependencies, m_LevelGroupsManager);
    Append(dependencies, m_UpgradesObject);
    // A fresh camera manager per scene load: the views of the previous scene are gone with it.
    dependencies.AddDependency(std::make_shared<Engine::VirtualCamerasManager>());
    // The whole set is injected before the first wake, so a dependency being woken can already
    // look up the others.
    dependencies.InjectAll();
    dependencies.WakeAll();
}

void MonoInjector::VisitFields(runtime::FieldVisitor& v) {
    Component::VisitFields(v);
    v.Visit("m_Stores", m_Stores);
    v.Visit("m_Sensers", m_Sensers);
    v.Visit("m_MoneyManager", m_MoneyManager);
    v.Visit("m_LevelsData", m_LevelsData);
    v.Visit("m_LevelGroupsManager", m_LevelGroupsManager);
    v.Visit("m_UpgradesObject", m_UpgradesObject);
    v.Visit("m_Dependencies", m_Dependencies);
}

}  // namespace Main::DI
