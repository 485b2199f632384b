/*
 * Builds the record of a won level and turns it into an event map, reusing the start record for
 * the level fields.
 */
#include "apps/events/ProgressCompletedInfo.h"

#include "apps/events/EventValueText.h"

namespace apps {

ProgressCompletedInfo::ProgressCompletedInfo(int32_t playerLevel, Text levelName, int32_t levelCount,
                                             Text difficulty, int32_t levelLoop, bool isRandom,
                                             Text levelType, Text gameMode, Text time, int32_t progress,
                                             int32_t continueValue)
    : ProgressStartInfo(playerLevel, std::move(levelName), levelCount, std::move(difficulty), levelLoop,
                        isRandom, std::move(levelType), std::move(gameMode)),
      time(std::move(time)),
      progress(progress),
      continueValue(continueValue) {}

std::shared_ptr<EventDictionary> ProgressCompletedInfo::ToDictionary() const {
    auto dictionary = std::make_shared<EventDictionary>();
    // Runs first so that the eight level keys lead the map; the four set below bring it to twelve.
    AddBaseKeys(*dictionary);
    dictionary->Set("time", TextValue(time));
    dictionary->Set("result", std::string("win"));
    // Widened to int64_t, the variant's one integer alternative; a progress of 80 is stored as the
    // integer 80.
    dictionary->Set("progress", int64_t{progress});
    dictionary->Set("continue", int64_t{continueValue});
    return dictionary;
}

}  // namespace apps
