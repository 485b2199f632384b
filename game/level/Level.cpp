/*
 * Ties a level's root object to its manager and dressing, and works out the level's kind from the
 * components found beneath it, so the kind follows the content without being stored.
 */
#include "game/level/Level.h"

#include "game/gameplay/ControllBox.h"
#include "game/gameplay/RopeObstacle.h"
#include "game/level/ILevelsManager.h"
#include "game/level/LevelDressing.h"
#include "game/level/LevelInfoSO.h"
#include "runtime/assets/FieldVisitor.h"
#include "runtime/scene/GameObject.h"

namespace Main::Level {

void Level::Awake() {
    // Added only when missing, so a level that already carries the component is not dressed twice.
    if (!GetGameObject().GetComponent<LevelDressing>()) GetGameObject().AddComponent<LevelDressing>();
}

void Level::Initialize(ILevelsManager* levelsManager) {
    m_LevelsManager = runtime::Ref<ILevelsManager>::FromRaw(levelsManager);
}

LevelKind Level::kind() const {
    runtime::GameObject& root = GetGameObject();
    const bool ropes = !root.GetComponentsInChildren<RopeObstacle>(true).empty();
    const bool boxes = !root.GetComponentsInChildren<ControllBox>(true).empty();
    if (ropes && boxes) return LevelKind::RopesAndBoxes;
    if (ropes) return LevelKind::Ropes;
    return boxes ? LevelKind::Boxes : LevelKind::None;
}

void Level::VisitFields(runtime::FieldVisitor& v) {
    Component::VisitFields(v);
    v.Visit("_levelInfo", _levelInfo);
    v.Visit("_hint", _hint);
    // Checked only when reading: a level without the asset is refused on load, while writing one
    // passes.
    if (v.IsReading() && !_levelInfo) v.Refuse("_levelInfo", "every level names its level info asset");
}

}  // namespace Main::Level
