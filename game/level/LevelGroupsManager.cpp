/*
 * Publishes the first level group of a container asset as the ILevelsGroup that the progression
 * and the level manager look up, so Inject must run before either asks for it.
 */
#include "game/level/LevelGroupsManager.h"

#include "engine/di/DIContainer.h"
#include "engine/exceptions/NullReferenceException.h"
#include "game/level/LevelsContainer.h"
#include "runtime/assets/FieldVisitor.h"

namespace Main::Level {

void LevelGroupsManager::Inject() {
    if (!m_LevelsContainer) throw Engine::Exceptions::NullReferenceException("The levels container has a null value!...");
    if (m_LevelsContainer->levelsGroup.empty())
        throw Engine::Exceptions::NullReferenceException("The levels container '" + m_LevelsContainer->GetPath() +
                                                         "' has no level group");
    // The copy has its own template list, so later changes to the container's list do not reach
    // it.
    Engine::DI::DIContainer::RegisterAsSingle<ILevelsGroup>(
        std::make_shared<LevelsGroup>(m_LevelsContainer->levelsGroup.front()));
}

void LevelGroupsManager::VisitFields(runtime::FieldVisitor& v) { v.Visit("m_LevelsContainer", m_LevelsContainer); }

}  // namespace Main::Level
