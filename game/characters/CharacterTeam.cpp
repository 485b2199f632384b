/*
 * Keeps references to scene objects inside an asset, where a destroyed member reads as null until
 * ClearNulls removes it. That happens on adding and after a search that met such an entry, so
 * indices and the count can shift then.
 */
#include "game/characters/CharacterTeam.h"

#include <algorithm>
#include <glm/geometric.hpp>

#include "engine/exceptions/ArgumentOutOfRangeException.h"
#include "game/characters/Character.h"
#include "runtime/assets/FieldVisitor.h"
#include "runtime/scene/Transform.h"

namespace characters {

void CharacterTeam::AddCharacter(Character* character) {
    ClearNulls();
    characters.push_back(runtime::Ref<Character>::FromRaw(character));
}

void CharacterTeam::RemoveCharacter(Character* character) {
    auto it = std::find_if(characters.begin(), characters.end(),
                           [character](const runtime::Ref<Character>& entry) { return entry.Get() == character; });
    if (it != characters.end()) characters.erase(it);
}

Character* CharacterTeam::GetCharacterAt(int index) const {
    if (index < 0 || index >= static_cast<int>(characters.size()))
        throw Engine::Exceptions::ArgumentOutOfRangeException();
    // An index within range can still give null, when that member was destroyed and not yet
    // cleared.
    return characters[static_cast<size_t>(index)].Get();
}

Character* CharacterTeam::GetNearest(const glm::vec3& position) {
    Character* nearest = nullptr;
    float best = 0.f;
    bool metDead = false;
    for (const auto& entry : characters) {
        Character* character = entry.Get();
        if (character == nullptr) {
            metDead = true;
            continue;
        }
        glm::vec3 offset = character->GetTransform().GetPosition() - position;
        // Squared distances sort like real ones and need no root: an offset of (3, 0, 4) gives 25
        // and beats one of 36.
        float distance = glm::dot(offset, offset);
        if (nearest == nullptr || distance < best) {
            nearest = character;
            best = distance;
        }
    }
    // Clearing waits for the loop to end, because erasing inside it would invalidate its
    // iterators.
    if (metDead) ClearNulls();
    return nearest;
}

void CharacterTeam::ClearNulls() {
    std::erase_if(characters, [](const runtime::Ref<Character>& entry) { return entry.Get() == nullptr; });
}

void CharacterTeam::VisitFields(runtime::FieldVisitor& v) {
    Asset::VisitFields(v);
    // The weak link is locked into a local for the visit and stored back afterwards, so a team the
    // visitor puts there is kept.
    std::shared_ptr<CharacterTeam> contenders = m_Contenders.lock();
    v.Visit("_contenders", contenders);
    m_Contenders = contenders;
}

}  // namespace characters
