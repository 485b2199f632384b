#pragma once

#include <memory>

#include "engine/senser/SenserType.h"

namespace Engine {
class Senser;
}

namespace Main::UI {

// Finds the game's switches in the container.
class Sensers {
public:
    // The last registered live Senser of a kind, or null.
    static std::shared_ptr<Engine::Senser> Last(Engine::SenserType type);
};

}  // namespace Main::UI
