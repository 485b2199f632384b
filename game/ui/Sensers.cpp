/*
 * Looks a switch up by kind among the container's registered sensers.
 */
#include "game/ui/Sensers.h"

#include "engine/di/DIContainer.h"
#include "engine/senser/ISenser.h"
#include "engine/senser/Senser.h"

namespace Main::UI {

std::shared_ptr<Engine::Senser> Sensers::Last(Engine::SenserType type) {
    std::shared_ptr<Engine::Senser> found;
    // There is no early exit: a later match replaces an earlier one, and expired or other entries
    // are skipped.
    for (const auto& entry : Engine::DI::DIContainer::ToArray<Engine::ISenser>())
        if (auto senser = std::dynamic_pointer_cast<Engine::Senser>(entry.Lock());
            senser && senser->type() == type)
            found = senser;
    return found;
}

}  // namespace Main::UI
