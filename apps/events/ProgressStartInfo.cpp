/*
 * Holds the level fields shared by the start, won and lost records and writes them to an event
 * map. The derived records call AddBaseKeys on their own new map before adding further keys.
 */
#include "apps/events/ProgressStartInfo.h"

#include "apps/events/EventValueText.h"

namespace apps {

ProgressStartInfo::ProgressStartInfo(int32_t playerLevel, Text levelName, int32_t levelCount, Text difficulty,
                                     int32_t levelLoop, bool isRandom, Text levelType, Text gameMode)
    : playerLevel(playerLevel),
      levelName(std::move(levelName)),
      levelCount(levelCount),
      difficulty(std::move(difficulty)),
      levelLoop(levelLoop),
      isRandom(isRandom),
      levelType(std::move(levelType)),
      gameMode(std::move(gameMode)) {}

// Relies on Set, so a key already in the map would keep its old place; callers pass an empty map
// to get the order below.
void ProgressStartInfo::AddBaseKeys(EventDictionary& dictionary) const {
    dictionary.Set("level_number", int64_t{playerLevel});
    dictionary.Set("level_name", TextValue(levelName));
    dictionary.Set("level_count", int64_t{levelCount});
    dictionary.Set("level_diff", TextValue(difficulty));
    dictionary.Set("level_loop", int64_t{levelLoop});
    // The services expect 1 or 0 here, not a boolean.
    dictionary.Set("level_random", int64_t{isRandom ? 1 : 0});
    dictionary.Set("level_type", TextValue(levelType));
    dictionary.Set("game_mode", TextValue(gameMode));
}

std::shared_ptr<EventDictionary> ProgressStartInfo::ToDictionary() const {
    // Each call makes a new map, so a receiver may change it without touching the record.
    auto dictionary = std::make_shared<EventDictionary>();
    AddBaseKeys(*dictionary);
    return dictionary;
}

}  // namespace apps
