#pragma once

#include <memory>
#include <string>

#include "game/characters/CharacterData.h"
#include "runtime/assets/Asset.h"

namespace characters {

class CharacterTeam;

// Starting values and team of a kind of character (a data asset).
class CharacterSettings : public runtime::Asset {
public:
    // The team the character joins.
    const std::shared_ptr<CharacterTeam>& myTeam() const { return _myTeam; }
    // The type name (the asset's own name when left empty in the file).
    const std::string& characterType() const { return _characterType; }
    // Starting hit points.
    float hitPoint() const { return _characterData.hitPoint; }
    // Starting movement speed.
    float movingSpeed() const { return _characterData.movingSpeed; }
    // Starting turning speed.
    float lookingSpeed() const { return _characterData.lookingSpeed; }
    // A fresh copy of the starting values on every read.
    std::shared_ptr<CharacterData> characterData() const;

    void VisitFields(runtime::FieldVisitor& v) override;
    void OnLoaded() override;

    std::shared_ptr<CharacterTeam> _myTeam;
    CharacterData _characterData;
    std::string _characterType;
};

}  // namespace characters
