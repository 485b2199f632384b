/*
 * Passes the group list to the visitor after the base asset's own fields.
 */
#include "game/level/LevelsContainer.h"

#include "runtime/assets/FieldVisitor.h"

namespace Main::Level {

void LevelsContainer::VisitFields(runtime::FieldVisitor& v) {
    Asset::VisitFields(v);
    v.Visit("levelsGroup", levelsGroup);
}

}  // namespace Main::Level
