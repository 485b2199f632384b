#pragma once

#include <memory>

#include "engine/di/IDependency.h"
#include "game/common/ActionList.h"
#include "game/level/ILevelsManager.h"
#include "runtime/components/Component.h"
#include "runtime/scene/GameObject.h"
#include "runtime/scene/Object.h"

namespace Main::Level {

class ILevelsData;
class ILevelsGroup;

// Creates the current level under its contents object when enabled (or, in testing mode, adopts
// a level already placed in the scene).
class LevelsManager : public runtime::Component, public ILevelsManager, public Engine::DI::IDependency {
public:
    // Registers itself as the single ILevelsManager.
    void Inject() override;
    // Looks up the progression and the group, then creates the level.
    void OnEnable() override;

    bool isLevelLoaded() const override { return m_IsLevelLoaded; }
    int totalLevels() override;
    Level* level() const override { return m_Level.Get(); }
    std::shared_ptr<LevelInfoSO> levelInfo() const override;
    void SubscribeLevelLoaded(const Action<ILevel*>& action) override;

    // The parent of the created level (null: a root of the scene).
    runtime::GameObject* levelsContents() const { return _levelsContents.Get(); }
    void SetLevelsContents(runtime::GameObject* contents) {
        _levelsContents = runtime::Ref<runtime::GameObject>::FromRaw(contents);
    }

    void VisitFields(runtime::FieldVisitor& v) override;

private:
    void CreateLevel();
    void DefineLevel(Level* level);

    ActionList<ILevel*> m_LevelLoadedEvets;
    runtime::Ref<runtime::GameObject> _levelsContents;
    std::shared_ptr<ILevelsData> m_LevelData;
    std::shared_ptr<ILevelsGroup> m_LevelContainer;
    runtime::Ref<Level> m_Level;
    bool m_IsLevelLoaded = false;
};

}  // namespace Main::Level
