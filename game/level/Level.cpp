#include "game/level/Level.h"

#include "game/level/ILevelsManager.h"
#include "game/level/LevelInfoSO.h"
#include "runtime/assets/FieldVisitor.h"

namespace Main::Level {

void Level::Initialize(ILevelsManager* levelsManager) {
    m_LevelsManager = runtime::Ref<ILevelsManager>::FromRaw(levelsManager);
}

void Level::VisitFields(runtime::FieldVisitor& v) {
    Component::VisitFields(v);
    v.Visit("_levelInfo", _levelInfo);
}

}  // namespace Main::Level
