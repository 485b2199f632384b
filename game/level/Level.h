#pragma once

#include <memory>

#include "game/level/ILevel.h"
#include "runtime/components/Component.h"
#include "runtime/scene/Object.h"

namespace Main::Level {

class ILevelsManager;
class LevelInfoSO;

// The root component of a level template.
class Level : public runtime::Component, public ILevel {
public:
    std::shared_ptr<LevelInfoSO> levelInfo() const override { return _levelInfo; }
    // The manager that created or adopted the level, or null.
    ILevelsManager* levelsManager() const { return m_LevelsManager.Get(); }
    // Stores the manager.
    virtual void Initialize(ILevelsManager* levelsManager);

    void VisitFields(runtime::FieldVisitor& v) override;

    std::shared_ptr<LevelInfoSO> _levelInfo;

private:
    runtime::Ref<ILevelsManager> m_LevelsManager;
};

}  // namespace Main::Level
