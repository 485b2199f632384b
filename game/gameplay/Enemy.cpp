/*
 * Runs both setup steps at start, components before initialisation.
 */
#include "game/gameplay/Enemy.h"

void Enemy::Start() {
    DefineComponents();
    Initialize();
}
