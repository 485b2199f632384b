#pragma once

#include <memory>
#include <string>

#include "game/level/ILevel.h"
#include "game/level/LevelKind.h"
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
    // What the level holds for the player to move (its rope obstacles and boxes, active or not),
    // so that every level, old or new, gets the hint that fits it without a setting of its own.
    LevelKind kind() const;

    void VisitFields(runtime::FieldVisitor& v) override;
    // Every level is dressed with its theme's props (where a renderer draws them).
    void Awake() override;

    std::shared_ptr<LevelInfoSO> _levelInfo;
    // The menu's hint for this level where the one for its kind would not say enough (a level
    // that needs every box sent); empty for the kind's hint.
    std::string _hint;

private:
    runtime::Ref<ILevelsManager> m_LevelsManager;
};

}  // namespace Main::Level
