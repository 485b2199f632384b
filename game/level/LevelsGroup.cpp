/*
 * Looks up level templates by index and refuses to read a group that has none.
 */
#include "game/level/LevelsGroup.h"

#include "engine/exceptions/ArgumentOutOfRangeException.h"
#include "runtime/assets/FieldVisitor.h"
#include "runtime/assets/Template.h"

namespace Main::Level {

std::shared_ptr<runtime::Template> LevelsGroup::GetLevelTemplate(int idLevel) const {
    // Negative values are caught here, before the cast to size_t would turn them into huge
    // indices. A group of 10 accepts 0 to 9.
    if (idLevel < 0 || idLevel >= totalLevels())
        throw Engine::Exceptions::ArgumentOutOfRangeException("level index " + std::to_string(idLevel) +
                                                              " is outside the group of " +
                                                              std::to_string(totalLevels()) + " levels");
    // Only the index was checked, so the caller tests the pointer itself for null.
    return _levels[static_cast<size_t>(idLevel)];
}

void LevelsGroup::VisitFields(runtime::FieldVisitor& v) {
    v.Visit("_levels", _levels);
    if (v.IsReading() && _levels.empty()) v.Refuse("_levels", "a level group needs at least one level");
}

}  // namespace Main::Level
