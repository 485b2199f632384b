#pragma once

#include <memory>

#include "game/characters/CharacterSettings.h"
#include "game/characters/FighterData.h"

namespace characters {

// Character settings of a fighter: adds its damage.
class FighterSettings : public CharacterSettings {
public:
    // A fresh copy of the fighter values on every read.
    std::shared_ptr<FighterData> fighterData() const;
    // The asset's damage per unit of time.
    float damage() const { return _figherData.damage; }
    // The team the fighter attacks (the opposing team of its own), or null.
    std::shared_ptr<CharacterTeam> contenders() const;

    void VisitFields(runtime::FieldVisitor& v) override;

    FighterData _figherData;
};

}  // namespace characters
