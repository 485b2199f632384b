/*
 * Hands out the starting values as separate heap copies, so hit points lost by one character
 * change neither the asset nor another character.
 */
#include "game/characters/CharacterSettings.h"

#include "game/characters/CharacterTeam.h"
#include "runtime/assets/FieldVisitor.h"

namespace characters {

std::shared_ptr<CharacterData> CharacterSettings::characterData() const {
    return std::make_shared<CharacterData>(_characterData.ShallowCopy());
}

void CharacterSettings::VisitFields(runtime::FieldVisitor& v) {
    Asset::VisitFields(v);
    v.Visit("_myTeam", _myTeam);
    v.Visit("_characterData", _characterData);
    v.Visit("_characterType", _characterType);
}

void CharacterSettings::OnLoaded() {
    // A type that is already set stays as it is.
    if (_characterType.empty()) _characterType = GetName();
}

}  // namespace characters
