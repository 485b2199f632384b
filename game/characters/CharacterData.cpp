/*
 * ShallowCopy and VisitFields each name the fields one by one, so a new field must be added to
 * both or copies keep its default.
 */
#include "game/characters/CharacterData.h"

#include "runtime/assets/FieldVisitor.h"

namespace characters {

CharacterData CharacterData::ShallowCopy() const {
    CharacterData copy;
    copy.hitPoint = hitPoint;
    copy.movingSpeed = movingSpeed;
    copy.lookingSpeed = lookingSpeed;
    return copy;
}

void CharacterData::VisitFields(runtime::FieldVisitor& v) {
    v.Visit("hitPoint", hitPoint);
    v.Visit("movingSpeed", movingSpeed);
    v.Visit("lookingSpeed", lookingSpeed);
}

}  // namespace characters
