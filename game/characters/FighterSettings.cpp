/*
 * Hands out the asset's fighter values as copies, so a fighter that changes its data leaves the
 * asset and other fighters alone.
 */
#include "game/characters/FighterSettings.h"

#include "game/characters/CharacterTeam.h"
#include "runtime/assets/FieldVisitor.h"

namespace characters {

std::shared_ptr<FighterData> FighterSettings::fighterData() const {
    return std::make_shared<FighterData>(_figherData.ShallowCopy());
}

std::shared_ptr<CharacterTeam> FighterSettings::contenders() const {
    // Null here makes Fighter::UpdateContender throw.
    return _myTeam ? _myTeam->contenders() : nullptr;
}

void FighterSettings::VisitFields(runtime::FieldVisitor& v) {
    CharacterSettings::VisitFields(v);
    v.Visit("_figherData", _figherData);
}

}  // namespace characters
