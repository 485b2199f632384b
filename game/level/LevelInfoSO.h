#pragma once

#include "runtime/assets/Asset.h"

namespace Main::Level {

// Information asset a level may point at; it has no fields of its own.
class LevelInfoSO : public runtime::Asset {};

}  // namespace Main::Level
