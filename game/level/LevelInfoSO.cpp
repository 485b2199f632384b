#include "game/level/LevelInfoSO.h"
