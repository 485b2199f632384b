#include "game/characters/CharacterAnimator.h"
