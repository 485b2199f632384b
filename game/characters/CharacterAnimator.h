#pragma once

#include "game/characters/ICharacterAnimator.h"
#include "runtime/components/Component.h"

namespace characters {

// A character's animator component; a place for animation hooks of derived characters.
class CharacterAnimator : public runtime::Component, public ICharacterAnimator {};

}  // namespace characters
