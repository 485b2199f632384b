/*
 * Builds the record of a lost level and its event map, which adds a reason to the keys a won level
 * has.
 */
#include "apps/events/ProgressFailedInfo.h"

#include "apps/events/EventValueText.h"

namespace apps {

ProgressFailedInfo::ProgressFailedInfo(int32_t playerLevel, Text levelName, int32_t levelCount,
                                       Text difficulty, int32_t levelLoop, bool isRandom, Text levelType,
                                       Text gameMode, Text time, Text reason, int32_t progress,
                                       int32_t continueValue)
    : ProgressStartInfo(playerLevel, std::move(levelName), levelCount, std::move(difficulty), levelLoop,
                        isRandom, std::move(levelType), std::move(gameMode)),
      time(std::move(time)),
      reason(std::move(reason)),
      progress(progress),
      continueValue(continueValue) {}

// Overrides the base version, so a call through a ProgressStartInfo reference also gives the full
// thirteen keys, in a newly made map.
std::shared_ptr<EventDictionary> ProgressFailedInfo::ToDictionary() const {
    auto dictionary = std::make_shared<EventDictionary>();
    AddBaseKeys(*dictionary);
    dictionary->Set("time", TextValue(time));
    // An absent reason stays in the map as null, so the key set does not vary.
    dictionary->Set("reason", TextValue(reason));
    dictionary->Set("result", std::string("lose"));
    dictionary->Set("progress", int64_t{progress});
    dictionary->Set("continue", int64_t{continueValue});
    return dictionary;
}

}  // namespace apps
