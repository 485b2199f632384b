/*
 * Passes the progression, testing and random-pool settings to the visitor. The pool start is taken
 * as it comes; LevelsData clamps it when picking.
 */
#include "game/level/LevelsSettings.h"

#include "runtime/assets/FieldVisitor.h"

namespace Main::Level {

void LevelsSettings::VisitFields(runtime::FieldVisitor& v) {
    Asset::VisitFields(v);
    v.Visit("idLevel", idLevel);
    v.Visit("playerLevel", playerLevel);
    v.Visit("randomLevels", randomLevels);
    v.Visit("isTestingMode", isTestingMode);
    v.Visit("indexTestLevel", indexTestLevel);
    v.Visit("startRandomLevel", startRandomLevel);
}

}  // namespace Main::Level
