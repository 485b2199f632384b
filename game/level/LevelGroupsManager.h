#pragma once

#include <memory>

#include "engine/di/IDependency.h"
#include "runtime/assets/Serializable.h"

namespace Main::Level {

class LevelsContainer;

// Registers the first level group of its container as the single ILevelsGroup.
class LevelGroupsManager : public runtime::Serializable, public Engine::DI::IDependency {
public:
    // Registers a copy of the container's first group; a missing container or group is refused.
    void Inject() override;

    void VisitFields(runtime::FieldVisitor& v) override;

    std::shared_ptr<LevelsContainer> m_LevelsContainer;
};

}  // namespace Main::Level
