#pragma once

#include <glm/vec3.hpp>
#include <memory>
#include <vector>

#include "runtime/assets/Asset.h"
#include "runtime/scene/Object.h"

namespace characters {

class Character;

// A team of characters (a data asset): names its opposing team and lists its members at run time.
// The member list outlives scenes, so it may hold characters whose objects were destroyed.
class CharacterTeam : public runtime::Asset {
public:
    // The opposing team, or null.
    std::shared_ptr<CharacterTeam> contenders() const { return m_Contenders.lock(); }
    // Sets the opposing team (held weakly: two teams naming each other must not keep each other).
    void SetContenders(const std::shared_ptr<CharacterTeam>& team) { m_Contenders = team; }
    // Number of entries in this team's own member list, destroyed ones included.
    int contendersAmount() const { return static_cast<int>(characters.size()); }

    // Drops destroyed members, then appends the character (no duplicate test).
    void AddCharacter(Character* character);
    // Removes the first entry equal to the character.
    void RemoveCharacter(Character* character);
    // The entry at an index; out-of-range error outside the list.
    Character* GetCharacterAt(int index) const;
    // The live member nearest to a position (ties keep the earlier entry), or null; drops the
    // destroyed members it met.
    Character* GetNearest(const glm::vec3& position);
    // Removes every entry that is missing or destroyed.
    void ClearNulls();

    void VisitFields(runtime::FieldVisitor& v) override;

    // Members at run time; never saved.
    std::vector<runtime::Ref<Character>> characters;

private:
    std::weak_ptr<CharacterTeam> m_Contenders;
};

}  // namespace characters
