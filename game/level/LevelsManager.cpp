/*
 * Brings one level into the scene and announces it. OnEnable takes the group and the progression
 * from the container, and CreateLevel then either adopts a placed level or instantiates the
 * template of the current index. Both ways end in DefineLevel, which initializes the level, calls
 * the waiting subscribers and then marks it loaded. That mark decides whether a new subscriber is
 * stored or called at once.
 */
#include "game/level/LevelsManager.h"

#include <map>

#include "engine/di/DIContainer.h"
#include "engine/exceptions/ArgumentNullException.h"
#include "engine/exceptions/NullReferenceException.h"
#include "game/gameplay/ControllBox.h"
#include "game/gameplay/EndPoint.h"
#include "game/gameplay/RopeObstacle.h"
#include "game/level/ILevelsData.h"
#include "game/level/ILevelsGroup.h"
#include "game/level/Level.h"
#include "game/level/LevelInfoSO.h"
#include "runtime/app/Engine.h"
#include "runtime/assets/FieldVisitor.h"
#include "runtime/assets/LoadError.h"
#include "runtime/assets/SceneLoader.h"
#include "runtime/assets/Template.h"
#include "runtime/log/Log.h"

namespace Main::Level {

namespace {

// What the player taps is found by name (scripted input, the tutorial's hints): a second object
// of one name would hide the first from them.
void RefuseSharedTapNames(runtime::GameObject& level, const std::string& file) {
    // One map serves all three checks below, so a rope and a box of the same name clash just as
    // two ropes do.
    std::map<std::string, const runtime::GameObject*> names;
    auto check = [&](const auto& components, const char* type) {
        for (auto* component : components) {
            const runtime::GameObject& object = component->GetGameObject();
            const std::string& name = object.GetName();
            // emplace leaves an existing entry alone, so names[name] is still the first object of
            // that name. An object that carries two of the component types meets its own entry and
            // passes.
            if (!names.emplace(name, &object).second && names[name] != &object)
                runtime::LoadContext{file, name, type, "name"}.Fail("another object the player taps has this name");
        }
    };
    check(level.GetComponentsInChildren<RopeObstacle>(true), "RopeObstacle");
    check(level.GetComponentsInChildren<ControllBox>(true), "ControllBox");
    check(level.GetComponentsInChildren<EndPoint>(true), "EndPoint");
}

}  // namespace

void LevelsManager::Inject() { Engine::DI::DIContainer::RegisterAsSingle<ILevelsManager>(SharedAs<LevelsManager>()); }

void LevelsManager::OnEnable() {
    // Both services must be registered before this component is enabled. If either is missing, it
    // throws before any member is set.
    auto group = Engine::DI::DIContainer::AsSingle<ILevelsGroup>();
    auto data = Engine::DI::DIContainer::AsSingle<ILevelsData>();
    if (!group || !data) throw Engine::Exceptions::NullReferenceException();
    m_LevelContainer = group;
    m_LevelData = data;
    // Enabling again (after a disable) must not place a second copy of the level.
    if (!m_IsLevelLoaded) CreateLevel();
}

void LevelsManager::CreateLevel() {
    // In testing mode a level found in the scene wins over the test index; if there is none, the
    // template at the test index is created below.
    if (m_LevelData->isTestingMode()) {
        if (Level* placed = runtime::FindObjectOfType<Level>()) {
            DefineLevel(placed);
            return;
        }
    }
    // A saved index can lie outside the group (a shorter group after an update, a damaged or
    // edited save); it is brought back rather than leaving every launch on an empty scene.
    if (!m_LevelData->isTestingMode()) m_LevelData->KeepLevelInGroup(m_LevelContainer->totalLevels());
    // Outside testing mode this reads the index that KeepLevelInGroup may just have replaced, so
    // that call has to come first.
    std::shared_ptr<runtime::Template> source = m_LevelContainer->GetLevelTemplate(m_LevelData->idLevel());
    if (!source) throw Engine::Exceptions::NullReferenceException("Level has a null value!...");
    std::shared_ptr<runtime::GameObject> copy = runtime::Instantiate(*source, _levelsContents.Get());
    Level* created = copy ? copy->GetComponent<Level>() : nullptr;
    if (created == nullptr) {
        // The copy was already instantiated into the scene, so it is destroyed before the throw
        // rather than left behind without a usable level.
        if (copy) runtime::Object::Destroy(copy.get());
        throw Engine::Exceptions::NullReferenceException("The level template '" + source->GetPath() +
                                                         "' has no Level component at its root");
    }
    // The names are checked before DefineLevel, so no subscriber hears of a refused level. The
    // copy is removed and the same error is passed on to the caller.
    try {
        RefuseSharedTapNames(*copy, source->GetPath());
    } catch (const runtime::LoadError&) {
        runtime::Object::Destroy(copy.get());
        throw;
    }
    DefineLevel(created);
}

void LevelsManager::DefineLevel(Level* defined) {
    if (defined == nullptr) throw Engine::Exceptions::ArgumentNullException();
    // The reference is set first, so level() already returns the new level during Initialize and
    // the callbacks. isLevelLoaded() stays false and levelInfo() stays null until the last
    // callback has returned.
    m_Level = runtime::Ref<Level>::FromRaw(defined);
    defined->Initialize(this);
    m_LevelLoadedEvets.Invoke(defined);
    m_IsLevelLoaded = true;
    // The saved counter (the top bar's number outside testing mode) says nothing of a --level run.
    std::string which = " (level index " + std::to_string(m_LevelData ? m_LevelData->idLevel() : 0);
    which += m_LevelData && m_LevelData->isTestingMode() ? ", testing mode)" : ")";
    runtime::Log::Info("Level '" + defined->GetGameObject().GetName() + "' is loaded" + which);
}

int LevelsManager::totalLevels() {
    // The group is fetched on first use, so the count can be asked for before OnEnable has run.
    if (!m_LevelContainer) {
        m_LevelContainer = Engine::DI::DIContainer::AsSingle<ILevelsGroup>();
        if (!m_LevelContainer) throw Engine::Exceptions::NullReferenceException();
    }
    return m_LevelContainer->totalLevels();
}

std::shared_ptr<LevelInfoSO> LevelsManager::levelInfo() const {
    Level* current = m_Level.Get();
    // The loaded flag is not cleared again once set, so the reference is tested as well before it
    // is used.
    return m_IsLevelLoaded && current ? current->levelInfo() : nullptr;
}

void LevelsManager::SubscribeLevelLoaded(const Action<ILevel*>& action) {
    if (!action) throw Engine::Exceptions::ArgumentNullException();
    // After loading, the action is called once with the current level and not kept. Before that it
    // is stored unless the list already contains it, so subscribing twice does not add it twice.
    if (m_IsLevelLoaded) {
        action(m_Level.Get());
        return;
    }
    if (!m_LevelLoadedEvets.Contains(action)) m_LevelLoadedEvets.Add(action);
}

void LevelsManager::VisitFields(runtime::FieldVisitor& v) {
    Component::VisitFields(v);
    v.Visit("_levelsContents", _levelsContents);
}

}  // namespace Main::Level
