/*
 * Walks a saved level index through a group in order and, once the last level is done, sets a
 * random flag and draws later indexes from a pool. Wake has to run first: it points three members
 * at the fields inside the settings asset, so writes go straight to those fields, while the
 * testing and pool values are copied once. LevelCompleted advances the index and KeepLevelInGroup
 * replaces one that does not fit the group.
 */
#include "game/level/LevelsData.h"

#include <algorithm>
#include <limits>
#include <string>
#include <vector>

#include "engine/di/DIContainer.h"
#include "engine/exceptions/NullReferenceException.h"
#include "engine/random/IntelligentRandom.h"
#include "game/level/ILevelsGroup.h"
#include "game/level/LevelsSettings.h"
#include "runtime/assets/FieldVisitor.h"
#include "runtime/log/Log.h"
#include "runtime/save/SaveBatch.h"

namespace Main::Level {

void LevelsData::Inject() { Engine::DI::DIContainer::RegisterAsSingle<ILevelsData>(shared_from_this()); }

void LevelsData::Wake() {
    if (!m_LevelsSettings) throw Engine::Exceptions::NullReferenceException("The levels settings has a null value!...");
    // These point into the asset that m_LevelsSettings holds. After assigning other settings, Wake
    // must run again, or the pointers still refer to the old asset's fields.
    m_IdLevel = &m_LevelsSettings->idLevel;
    m_PlayerLevel = &m_LevelsSettings->playerLevel;
    m_RandomLevels = &m_LevelsSettings->randomLevels;
    m_IsTestingMode = m_LevelsSettings->isTestingMode;
    m_IndexTestLevel = m_LevelsSettings->indexTestLevel;
    m_StartRandomLevel = m_LevelsSettings->startRandomLevel;
}

void LevelsData::ThrowWhenNotWoken() const {
    if (m_IdLevel == nullptr) throw Engine::Exceptions::NullReferenceException("The levels data is not woken yet");
}

int LevelsData::playerLevel() {
    ThrowWhenNotWoken();
    return m_PlayerLevel->value();
}

int LevelsData::idLevel() {
    // The testing flag is false until Wake copies it, so an object that was not woken still
    // reaches the check below.
    if (m_IsTestingMode) return m_IndexTestLevel;
    ThrowWhenNotWoken();
    return m_IdLevel->value();
}

bool LevelsData::isRandom() {
    ThrowWhenNotWoken();
    return m_RandomLevels->value() == 1;
}

void LevelsData::LevelCompleted() {
    ThrowWhenNotWoken();
    // The group is looked up before the batch opens, so a missing one throws with no field
    // changed.
    auto group = Engine::DI::DIContainer::AsSingle<ILevelsGroup>();
    if (!group) throw Engine::Exceptions::NullReferenceException();
    int total = group->totalLevels();
    // The next level and the player's level change together: one write, whole or not at all.
    runtime::SaveBatch together;
    // In a group of 5, index 3 moves on to 4; completing index 4 sets the random flag and draws
    // the next index in the same call.
    int id = m_IdLevel->value();
    if (m_RandomLevels->value() == 1) {
        m_IdLevel->value(GetRandomLevelID(id, total));
    } else if (id < total - 1) {
        m_IdLevel->value(id + 1);
    } else {
        m_RandomLevels->value(1);
        m_IdLevel->value(GetRandomLevelID(id, total));
    }
    // The count stops at the largest int rather than wrapping to a negative level.
    const int player = m_PlayerLevel->value();
    m_PlayerLevel->value(player < std::numeric_limits<int>::max() ? player + 1 : player);
}

int LevelsData::GetRandomLevelID(int last, int total) const {
    // With fewer than two levels there is no other one to pick, so 0 may repeat. The early return
    // also keeps the clamp's upper bound, total - 2, from going negative.
    if (total < 2) return 0;
    // A pool start outside 0 .. T - 2 would give an index outside the group; keep it inside.
    int start = std::clamp(m_StartRandomLevel, 0, total - 2);
    using Engine::Random::IntelligentRandom;
    using Engine::Random::RandomFieldInfo;
    // Each range leaves out its upper end. With 10 levels and a pool start of 3, last 3 draws from
    // 4 to 9, last 9 from 3 to 8, and last 6 from 3 to 5 or 7 to 9.
    if (start >= last) return IntelligentRandom::GetRandomWithField({RandomFieldInfo(start + 1, total)});
    if (last >= total - 1) return IntelligentRandom::GetRandomWithField({RandomFieldInfo(start, total - 1)});
    return IntelligentRandom::GetRandomWithField({RandomFieldInfo(start, last), RandomFieldInfo(last + 1, total)});
}

int LevelsData::KeepLevelInGroup(int totalLevels) {
    ThrowWhenNotWoken();
    const int id = m_IdLevel->value();
    // An empty group offers no index to fall back on, so the saved one is returned unchanged and
    // nothing is written.
    if (totalLevels <= 0 || (id >= 0 && id < totalLevels)) return id;
    // Outside random mode, a saved index of 12 in a group of 8 becomes 7.
    int kept = totalLevels - 1;
    if (isRandom() && totalLevels >= 2) {
        // No level was just played from inside the group, so the whole pool is open.
        int start = std::clamp(m_StartRandomLevel, 0, totalLevels - 2);
        using Engine::Random::IntelligentRandom;
        using Engine::Random::RandomFieldInfo;
        kept = IntelligentRandom::GetRandomWithField({RandomFieldInfo(start, totalLevels)});
    }
    runtime::Log::Error("The saved level index " + std::to_string(id) + " lies outside the level group of " +
                        std::to_string(totalLevels) + " levels; level index " + std::to_string(kept) +
                        " is played and saved instead");
    m_IdLevel->value(kept);
    return kept;
}

void LevelsData::VisitFields(runtime::FieldVisitor& v) { v.Visit("m_LevelsSettings", m_LevelsSettings); }

}  // namespace Main::Level
