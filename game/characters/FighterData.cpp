/*
 * Copies and exposes the damage value; a new field has to be added to both methods.
 */
#include "game/characters/FighterData.h"

#include "runtime/assets/FieldVisitor.h"

namespace characters {

FighterData FighterData::ShallowCopy() const {
    FighterData copy;
    copy.damage = damage;
    return copy;
}

void FighterData::VisitFields(runtime::FieldVisitor& v) { v.Visit("damage", damage); }

}  // namespace characters
