#pragma once

#include "game/characters/Character.h"

// A plain character that only defines and initialises itself on its first frame.
class Enemy : public characters::Character {
public:
    // DefineComponents, then Initialize.
    void Start() override;
};
